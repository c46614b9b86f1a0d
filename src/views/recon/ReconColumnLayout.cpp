#include "views/recon/ReconColumnLayout.h"

#include <algorithm>

namespace recon_columns {

namespace {

// The number of the question grid's columns of the width group that the text mode shows.
int ShownCount(EWidth width, int textMode)
{
    return int(std::ranges::count_if(QuestionColumns(), [&](const SQuestionColumn& column) {
        return column.Width == width && IsShownIn(column, textMode);
    }));
}

// The quotient rounded down, also for a negative dividend.
int FloorDiv(int dividend, int divisor)
{
    return dividend >= 0 ? dividend / divisor : -((-dividend + divisor - 1) / divisor);
}

} // namespace

int ImageColumnWidth(int margin)
{
    return 16 + 2 * margin;
}

bool QuestionColumnWidths(int clientWidth, int margin, int textMode, QuestionWidths& widths,
                          const SColumnNeeds& needs)
{
    const int images = ShownCount(EWidth::Image, textMode);
    const int codes = ShownCount(EWidth::Code, textMode);
    // A mode that shows no text column leaves the text share empty.
    const int texts = std::max(ShownCount(EWidth::Text, textMode), ShownCount(EWidth::Text, 0));
    const int rests = ShownCount(EWidth::Rest, textMode);
    const int m = ImageColumnWidth(margin);
    const int a = clientWidth - images * m - kNumberWidth;
    if (codes <= 0 || texts <= 0 || rests != 1)
        return false;
    const int s = a * kCodeShare / 100 / codes;
    const int t = a * kTextShare / 100 / texts;
    const int l = a * kRestShare / 100;
    int r = a - (l + texts * t + codes * s);
    if (m <= 0 || a <= 0 || s <= 0 || t <= 0 || l <= 0)
        return false;

    // The code and rest columns take what their texts need, their shares when unmeasured; what
    // they leave of their shares (or take beyond them) goes to the text columns, so that a long
    // entry costs the page's least width its own width and no more.
    QuestionWidths result{};
    int freed = 0;
    int textLeast = 0;
    size_t rest = 0;
    for (size_t col = 0; col < result.size(); ++col) {
        const SQuestionColumn& column = QuestionColumns()[col];
        if (!IsShownIn(column, textMode))
            continue;
        switch (column.Width) {
        case EWidth::Number:
            result[col] = kNumberWidth;
            break;
        case EWidth::Image:
            result[col] = m;
            break;
        case EWidth::Code:
        case EWidth::Rest: {
            const bool code = column.Width == EWidth::Code;
            const int share = code ? s : l;
            const int need = needs.Whole[col] > 0 ? needs.Whole[col] : share;
            result[col] = std::max(need, needs.Least[col]);
            freed += share - result[col];
            if (!code)
                rest = col;
            break;
        }
        case EWidth::Text:
            textLeast = std::max(textLeast, needs.Least[col]);
            break;
        }
    }

    // Text columns short of their headings take what the rounding left first, then take it back
    // from the code and rest columns, each giving in proportion to what it has above its own
    // least width.
    if (t + FloorDiv(freed, texts) < textLeast) {
        freed += r;
        r = 0;
    }
    if (const int text = t + FloorDiv(freed, texts); text < textLeast) {
        QuestionWidths slack{};
        int slackSum = 0;
        for (size_t col = 0; col < result.size(); ++col) {
            const EWidth width = QuestionColumns()[col].Width;
            if ((width == EWidth::Code || width == EWidth::Rest) && result[col] > 0) {
                slack[col] = std::max(0, result[col] - needs.Least[col]);
                slackSum += slack[col];
            }
        }
        const int taken = std::min(texts * (textLeast - text), slackSum);
        int given = 0;
        for (size_t col = 0; col < result.size() && slackSum > 0; ++col) {
            const int give = int(static_cast<long long>(slack[col]) * taken / slackSum);
            slack[col] -= give;
            result[col] -= give;
            given += give;
        }
        // What the rounding down kept back, a pixel each from the first that can give it.
        for (size_t col = 0; col < result.size() && given < taken; ++col) {
            if (slack[col] > 0) {
                --result[col];
                ++given;
            }
        }
        freed += given;
    }
    const int text = t + FloorDiv(freed, texts);
    if (text <= 0)
        return false;
    for (size_t col = 0; col < result.size(); ++col) {
        const SQuestionColumn& column = QuestionColumns()[col];
        if (column.Width == EWidth::Text && IsShownIn(column, textMode))
            result[col] = text;
    }
    // The rest column also takes what the rounding leaves.
    result[rest] += r + freed - texts * FloorDiv(freed, texts);
    widths = result;
    return true;
}

int LeastQuestionClientWidth(int margin, const QuestionWidths& least)
{
    int width = 0;
    int text = 0;
    for (size_t col = 0; col < least.size(); ++col) {
        switch (QuestionColumns()[col].Width) {
        case EWidth::Number:
            width += kNumberWidth;
            break;
        case EWidth::Image:
            width += ImageColumnWidth(margin);
            break;
        case EWidth::Code:
        case EWidth::Rest:
            width += least[col];
            break;
        case EWidth::Text:
            text = std::max(text, least[col]);
            break;
        }
    }
    return width + ShownCount(EWidth::Text, 0) * text;
}

ResponseWidths ResponseColumnWidths(const QuestionWidths& q, int entryCodes,
                                    const SResponseNeeds& needs)
{
    ResponseWidths widths{};
    for (size_t col = 0; col < widths.size(); ++col) {
        const SResponseColumn& column = ResponseColumns()[col];
        if (!IsShownIn(column, entryCodes))
            continue;
        for (int under = column.UnderFirst; under <= column.UnderLast; ++under)
            widths[col] += q[size_t(under)];
    }
    // A column short of its texts' width takes it from its side's caption column.
    for (size_t col = 0; col < widths.size(); ++col) {
        const SResponseColumn& column = ResponseColumns()[col];
        if (widths[col] == 0 || needs.Whole[col] <= widths[col] || column.Role == ERole::Caption)
            continue;
        for (size_t caption = 0; caption < widths.size(); ++caption) {
            const SResponseColumn& other = ResponseColumns()[caption];
            if (other.Role != ERole::Caption || other.Side != column.Side)
                continue;
            const int room = std::max(0, widths[caption] - needs.Least[caption]);
            const int taken = std::min(needs.Whole[col] - widths[col], room);
            widths[caption] -= taken;
            widths[col] += taken;
        }
    }
    return widths;
}

bool FitsWhole(int clientWidth, int margin, int textMode, int entryCodes,
               const SColumnNeeds& questions, const SResponseNeeds& responses)
{
    QuestionWidths q{};
    if (!QuestionColumnWidths(clientWidth, margin, textMode, q, questions))
        return false;
    for (size_t col = 0; col < q.size(); ++col) {
        const SQuestionColumn& column = QuestionColumns()[col];
        if (!IsShownIn(column, textMode))
            continue;
        const bool entries = column.Width == EWidth::Code || column.Width == EWidth::Rest;
        if (q[col] < questions.Least[col] || (entries && q[col] < questions.Whole[col]))
            return false;
    }
    const ResponseWidths r = ResponseColumnWidths(q, entryCodes, responses);
    for (size_t col = 0; col < r.size(); ++col) {
        if (!IsShownIn(ResponseColumns()[col], entryCodes))
            continue;
        if (r[col] < responses.Least[col] || r[col] < responses.Whole[col])
            return false;
    }
    return true;
}

int LeastWholeClientWidth(int margin, const SColumnNeeds& questions,
                          const SResponseNeeds& responses)
{
    const auto fitsEveryMode = [&](int width) {
        for (int textMode = 0; textMode <= 2; ++textMode)
            for (int entryCodes = 0; entryCodes <= 1; ++entryCodes)
                if (!FitsWhole(width, margin, textMode, entryCodes, questions, responses))
                    return false;
        return true;
    };
    // The columns' shares grow with the width: the search doubles a width that does not fit
    // until one does, then halves the gap. A width past any screen ends the search.
    constexpr int kWidest = 1 << 15;
    int low = std::max(1, LeastQuestionClientWidth(margin, questions.Least) - 1);
    int high = low + 1;
    while (!fitsEveryMode(high)) {
        if (high >= kWidest)
            return kWidest;
        low = high;
        high = std::min(kWidest, high * 2);
    }
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (fitsEveryMode(middle) ? high : low) = middle;
    }
    return high;
}

} // namespace recon_columns
