// Reads Dimensions metadata documents (.mdd). The document is streamed once: variable
// definitions, shared category lists, the design tree, languages and the category map are
// gathered, then the questionnaire is built in design order. A question's shortcut is its full
// name (the names of the blocks and loops above it and its own, joined by "."), and its code a
// stable number taken from that name (StableCode.h); response codes are the category map's
// values, or for a category the map lacks a code made from its name. Captions are read as plain
// text (PlainText.h).

#include "questionnaire/PlainText.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/SourceLanguages.h"
#include "questionnaire/SourceReaders.h"
#include "questionnaire/StableCode.h"
#include "questionnaire/XmlSource.h"

#include <QSet>

#include <limits>

namespace qnr {

namespace {

// Captions of one labelled item: per language, the QUESTION and ANALYSIS texts and the first
// text of any other context.
struct SLabel
{
    QString question;
    QString analysis;
    QString other;
};
using CLabels = std::vector<std::pair<QString, SLabel>>; // language tag -> texts

struct SCategory
{
    QString name;
    CLabels labels;
    bool exclusive = false;
    bool fixed = false;
    bool dontKnow = false;
    bool other = false;
    bool hasFactor = false;
    double factor = 0.0;
};

// One entry of a category list: a category, a list nested in it (an inline sublist, or an
// element that refers to a shared list) or a reference to a shared list.
struct SListItem
{
    enum Kind : char
    {
        Category,  // index into the reader's categories
        List,      // index into the reader's lists
        Reference, // index into the reader's references
    };
    Kind kind = Category;
    int index = 0;
};

// The categories of a variable, loop or grid, a shared list, or a list nested in one of them,
// as the document gives them.
struct SCategoryList
{
    enum State : char
    {
        Unresolved,
        Resolving,
        Resolved,
    };
    QString name;
    std::vector<SListItem> items;
    // Once resolved: its categories and the lists nested in it that give categories (each
    // reference followed, those closing a cycle and those to a missing list dropped), how many
    // categories it gives in all (held at kMaxCategories + 1), and the list it stands for whole
    // when it holds nothing else (-1 otherwise).
    State state = Unresolved;
    std::vector<SListItem> resolved;
    size_t count = 0;
    int alias = -1;
};

// A reference to a shared list: the list's id, and the name the reference gives it.
struct SListReference
{
    QString id;
    QString name;
};

struct SDefinition
{
    QString name;
    int type = 0;
    QString min;
    QString max;
    CLabels labels;
    int categories = -1; // the list of the variable's categories; -1 when it has none
};

// One item of the design tree.
struct SDesignItem
{
    enum Kind
    {
        Variable,
        Loop,
        Grid,
        Block
    };
    Kind kind = Variable;
    QString name;
    QString ref; // definition id of a variable
    CLabels labels;
    int categories = -1; // the list of a loop's or grid's iterations; -1 when it has none
    QString min;
    QString max;
    std::vector<SDesignItem> children;
};

// The number N of a category named "_N" (an underscore, then decimal digits only, N within the
// int range); -1 for any other name. A Dimensions name cannot start with a digit, so exporters
// write the answer that a Triple-S file of the same study codes N as "_N": coding it N is a code
// made from its name that stays the same in every wave's document, as any code from the name
// does, and that also agrees with the other format, so that the internal code method pairs the
// answers of a study exported both ways.
int NumberOfCategoryName(QStringView name)
{
    if (name.size() < 2 || name.front() != u'_')
        return -1;
    qint64 number = 0;
    for (const QChar c : name.sliced(1)) {
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c.unicode() - u'0');
        if (number > std::numeric_limits<int>::max())
            return -1;
    }
    return static_cast<int>(number);
}

bool IsTrue(const QString& text)
{
    const QString value = text.trimmed().toLower();
    return value == QLatin1String("-1") || value == QLatin1String("1") ||
           value == QLatin1String("true");
}

class CDimensionsReader
{
public:
    CDimensionsReader(QIODevice& device, const QString& name, const SReadOptions& options,
                      CQuestionnaire& questionnaire)
        : m_source(device, name), m_options(options), m_questionnaire(questionnaire),
          m_languages(questionnaire)
    {
    }

    bool Read(QString& error);

private:
    // Gathering.
    void ReadDefinition();
    void ReadVariableDefinition();
    void ReadLabels(CLabels& labels);
    int ReadCategoryList();
    SCategory ReadCategory();
    void ReadFieldsOf(std::vector<SDesignItem>& items, int level);
    void ReadFields(std::vector<SDesignItem>& items, int level);
    void ReadDesignItem(SDesignItem& item, int level);
    void ReadLanguages();
    void ReadCategoryMap();

    // Building.
    void Build();
    void BuildItems(const std::vector<SDesignItem>& items, const QString& prefix, int indent);
    bool AddQuestion(std::unique_ptr<CQuestion> question, const QString& fullName);
    void ApplyLabels(CQuestion& question, const CLabels& labels);
    void AddResponses(CQuestion& question, const std::vector<int>& categories);
    void ApplyVariable(CQuestion& question, const SDefinition& definition);

    // Shared category lists.
    std::vector<int> CategoriesOf(int list, const QString& user);
    void ResolveList(int root, const QString& user);
    void WarnMissingList(const SListReference& reference, const QString& user);
    void WarnCycle(int list);

    bool SpendCategories(size_t count);

    // Shared category lists are copied where they are used: a hostile document could multiply
    // them without end, so all the copies together are kept under this many categories.
    static constexpr size_t kMaxCategories = 500000;
    // A double whose document gives neither bounds nor decimals holds as many decimals as a
    // double has significant digits.
    static constexpr short kDoubleDecimals = 15;

    CXmlSource m_source;
    SReadOptions m_options;
    CQuestionnaire& m_questionnaire;
    CSourceLanguages m_languages;
    size_t m_categoriesMade = 0;
    QString m_baseLanguage;
    std::vector<std::pair<QString, int>> m_declaredLanguages; // tag, id (0: from the tag)
    QHash<QString, SDefinition> m_definitions;                // by id
    std::vector<QString> m_definitionOrder;
    std::vector<SCategory> m_categories;
    std::vector<SCategoryList> m_lists;
    std::vector<SListReference> m_references;
    QHash<QString, int> m_sharedLists; // list id -> index of a list defined under <definition>
    QSet<QString> m_missingListsTold;  // ids
    QSet<int> m_cyclesTold;            // lists
    std::vector<SDesignItem> m_design;
    bool m_hasDesign = false;
    QHash<QString, int> m_categoryValues; // lower-cased category name -> value
    CStableCodes m_questionCodes;
};

bool CDimensionsReader::Read(QString& error)
{
    if (!m_source.NextStartElement()) {
        if (!m_source.HasError())
            m_source.Fail(QStringLiteral("this is not a Dimensions metadata document"));
        error = m_source.ErrorText();
        return false;
    }
    // The metadata element sits in an <xml> wrapper, or is the root itself.
    if (m_source.IsElement("xml") && !m_source.NextStartElement(1) && !m_source.HasError())
        m_source.Fail(QStringLiteral("the document holds no metadata"));
    if (!m_source.HasError() && m_source.Xml().name() != QLatin1String("metadata"))
        m_source.Fail(QStringLiteral("this is not a Dimensions metadata document (no "
                                     "<mdm:metadata> element)"));
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        if (m_source.IsElement("definition")) {
            ReadDefinition();
        } else if (m_source.IsElement("design")) {
            m_hasDesign = true;
            ReadFieldsOf(m_design, 0);
        } else if (m_source.IsElement("languages")) {
            ReadLanguages();
        } else if (m_source.IsElement("categorymap")) {
            ReadCategoryMap();
        } else {
            m_source.SkipElement();
        }
    }
    m_source.ReadToEnd();
    if (!m_source.Succeeded(error))
        return false;
    Build();
    return m_source.Succeeded(error);
}

void CDimensionsReader::ReadDefinition()
{
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        if (m_source.IsElement("variable")) {
            ReadVariableDefinition();
        } else if (m_source.IsElement("categories")) {
            // A shared category list that variables, loops and other lists refer to by id.
            const QString id = m_source.Attribute("id").trimmed();
            const int list = ReadCategoryList();
            SCategoryList& shared = m_lists[static_cast<size_t>(list)];
            if (shared.name.isEmpty())
                shared.name = id;
            if (!id.isEmpty() && !m_sharedLists.contains(id))
                m_sharedLists.insert(id, list);
        } else {
            m_source.SkipElement();
        }
    }
}

void CDimensionsReader::ReadVariableDefinition()
{
    // A variable with a ref and no type refers to another definition.
    if (m_source.HasAttribute("ref") && !m_source.HasAttribute("type")) {
        m_source.SkipElement();
        return;
    }
    const QString id = m_source.Attribute("id");
    SDefinition definition;
    definition.name = m_source.Attribute("name");
    int type = 0;
    if (!ParseInt(m_source.Attribute("type"), type)) {
        m_source.Fail(QStringLiteral("variable \"%1\" has no valid type").arg(definition.name));
        return;
    }
    definition.type = type;
    definition.min = m_source.Attribute("min");
    definition.max = m_source.Attribute("max");
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        if (m_source.IsElement("labels"))
            ReadLabels(definition.labels);
        else if (m_source.IsElement("categories"))
            definition.categories = ReadCategoryList();
        else
            m_source.SkipElement(); // properties, helperfields, notes, versions
    }
    if (id.isEmpty() || m_definitions.contains(id))
        return;
    m_definitionOrder.push_back(id);
    m_definitions.insert(id, std::move(definition));
}

// Adds the direct <text> children of a LABEL labels element (history under <versions> is
// skipped; labels of other kinds, such as instructions, are not captions).
void CDimensionsReader::ReadLabels(CLabels& labels)
{
    const QString context = m_source.Attribute("context");
    const bool isLabel =
        context.isEmpty() || context.compare(QLatin1String("LABEL"), Qt::CaseInsensitive) == 0;
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        if (!isLabel || !m_source.IsElement("text")) {
            m_source.SkipElement();
            continue;
        }
        const QString tag = m_source.Attribute("xml:lang");
        const QString textContext = m_source.Attribute("context").toUpper();
        const QString text = PlainCaption(m_source.ReadCaptionText());
        if (text.isEmpty())
            continue;
        SLabel* label = nullptr;
        for (auto& [languageTag, entry] : labels) {
            if (languageTag.compare(tag, Qt::CaseInsensitive) == 0)
                label = &entry;
        }
        if (!label) {
            labels.emplace_back(tag, SLabel());
            label = &labels.back().second;
        }
        if (textContext == QLatin1String("QUESTION"))
            label->question = text;
        else if (textContext == QLatin1String("ANALYSIS"))
            label->analysis = text;
        else if (label->other.isEmpty())
            label->other = text;
    }
}

// Reads a <categories> element into a new list and returns its index. Its <category> children
// and nested <categories> (inline sublists, or references to shared lists) are its entries in
// order. An element with no entries of its own that names a shared list (categoriesref, or ref
// in older documents) stands for that list.
int CDimensionsReader::ReadCategoryList()
{
    SCategoryList list;
    list.name = m_source.Attribute("name");
    QString ref = m_source.Attribute("categoriesref").trimmed();
    if (ref.isEmpty())
        ref = m_source.Attribute("ref").trimmed();
    const QString refName = FirstNonEmpty({m_source.Attribute("ref_name"), list.name, ref});
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        if (m_source.IsElement("category")) {
            if (!SpendCategories(1))
                break;
            m_categories.push_back(ReadCategory());
            list.items.push_back({SListItem::Category, static_cast<int>(m_categories.size()) - 1});
        } else if (m_source.IsElement("categories")) {
            list.items.push_back({SListItem::List, ReadCategoryList()});
        } else {
            m_source.SkipElement();
        }
    }
    if (list.items.empty() && !ref.isEmpty()) {
        m_references.push_back({ref, refName});
        list.items.push_back({SListItem::Reference, static_cast<int>(m_references.size()) - 1});
    }
    m_lists.push_back(std::move(list));
    return static_cast<int>(m_lists.size()) - 1;
}

SCategory CDimensionsReader::ReadCategory()
{
    SCategory category;
    category.name = m_source.Attribute("name");
    category.exclusive = IsTrue(m_source.Attribute("exclusive"));
    category.fixed = IsTrue(m_source.Attribute("fixed"));
    const QString missing = m_source.Attribute("missing").trimmed().toLower();
    category.dontKnow = missing == QLatin1String("dontknow");
    category.other =
        IsTrue(m_source.Attribute("other-local")) || IsTrue(m_source.Attribute("otherlocal"));
    if (m_source.HasAttribute("factor-value"))
        category.hasFactor = ParseDouble(m_source.Attribute("factor-value"), category.factor);
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        if (m_source.IsElement("labels")) {
            ReadLabels(category.labels);
        } else {
            // An other-specify variable hangs under its category.
            const QString element = m_source.Xml().name().toString().toLower();
            if (element.startsWith(QLatin1String("other")))
                category.other = true;
            m_source.SkipElement();
        }
    }
    return category;
}

// The <fields> children of the current element (the design, or the class of a loop or grid).
void CDimensionsReader::ReadFieldsOf(std::vector<SDesignItem>& items, int level)
{
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        if (m_source.IsElement("fields"))
            ReadFields(items, level);
        else
            m_source.SkipElement();
    }
}

void CDimensionsReader::ReadFields(std::vector<SDesignItem>& items, int level)
{
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        SDesignItem item;
        if (m_source.IsElement("variable")) {
            item.kind = SDesignItem::Variable;
            item.name = m_source.Attribute("name");
            item.ref =
                m_source.HasAttribute("ref") ? m_source.Attribute("ref") : m_source.Attribute("id");
            m_source.SkipElement();
            items.push_back(std::move(item));
            continue;
        }
        if (m_source.IsElement("loop"))
            item.kind = SDesignItem::Loop;
        else if (m_source.IsElement("grid"))
            item.kind = SDesignItem::Grid;
        else if (m_source.IsElement("class"))
            item.kind = SDesignItem::Block;
        else {
            m_source.SkipElement();
            continue;
        }
        ReadDesignItem(item, level + 1);
        items.push_back(std::move(item));
    }
}

void CDimensionsReader::ReadDesignItem(SDesignItem& item, int level)
{
    item.name = m_source.Attribute("name");
    item.min = m_source.Attribute("min");
    item.max = m_source.Attribute("max");
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        if (m_source.IsElement("labels")) {
            ReadLabels(item.labels);
        } else if (m_source.IsElement("categories")) {
            item.categories = ReadCategoryList();
        } else if (m_source.IsElement("fields")) {
            ReadFields(item.children, level);
        } else if (m_source.IsElement("class") && item.kind != SDesignItem::Block) {
            // The class of a loop or grid only holds its fields.
            ReadFieldsOf(item.children, level);
        } else {
            m_source.SkipElement();
        }
    }
}

void CDimensionsReader::ReadLanguages()
{
    m_baseLanguage = m_source.Attribute("base");
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        if (m_source.IsElement("language")) {
            bool ok = false;
            const int id = m_source.Attribute("id").trimmed().toInt(&ok, 16);
            m_declaredLanguages.emplace_back(m_source.Attribute("name"), ok ? id : 0);
        }
        m_source.SkipElement();
    }
}

void CDimensionsReader::ReadCategoryMap()
{
    const int depth = m_source.Depth();
    while (!m_source.HasError() && m_source.NextStartElement(depth)) {
        if (m_source.IsElement("categoryid")) {
            int value = 0;
            if (ParseInt(m_source.Attribute("value"), value))
                m_categoryValues.insert(m_source.Attribute("name").toLower(), value);
        }
        m_source.SkipElement();
    }
}

bool CDimensionsReader::SpendCategories(size_t count)
{
    m_categoriesMade += count;
    if (m_categoriesMade <= kMaxCategories)
        return true;
    m_source.Fail(QStringLiteral("the document makes more than %1 categories").arg(kMaxCategories));
    return false;
}

void CDimensionsReader::Build()
{
    // Languages in the document's order, the base language as the default.
    for (const auto& [tag, id] : m_declaredLanguages)
        m_languages.Declare(tag, id);
    if (m_questionnaire.GetLanguageCount() == 0)
        m_languages.Declare(QString(), m_options.languageId > 0 ? m_options.languageId : 1033);
    const int baseId = m_baseLanguage.isEmpty() ? 0 : m_languages.IdOf(m_baseLanguage);
    m_languages.SetDefault(baseId > 0 ? baseId : m_questionnaire.GetLanguage(0)->GetId());

    if (m_hasDesign) {
        BuildItems(m_design, QString(), 1);
        return;
    }
    // No design: the definitions in document order, all at the top.
    std::vector<SDesignItem> items;
    for (const QString& id : m_definitionOrder) {
        SDesignItem item;
        item.name = m_definitions.value(id).name;
        item.ref = id;
        items.push_back(std::move(item));
    }
    BuildItems(items, QString(), 1);
}

void CDimensionsReader::BuildItems(const std::vector<SDesignItem>& items, const QString& prefix,
                                   int indent)
{
    for (const SDesignItem& item : items) {
        if (m_source.HasError())
            return;
        if (indent > CXmlSource::kMaxDepth) {
            m_source.Fail(QStringLiteral("loops and blocks are nested too deep"));
            return;
        }
        auto question = std::make_unique<CQuestion>();
        question->SetIndent(indent);
        QString name = item.name;
        if (item.kind == SDesignItem::Variable) {
            const auto it = m_definitions.constFind(item.ref);
            if (it == m_definitions.constEnd())
                continue; // a reference to nothing: nothing to show
            if (name.isEmpty())
                name = it->name;
            ApplyVariable(*question, *it);
        } else {
            question->SetTypeElement(item.kind == SDesignItem::Block ? ElementChapter
                                                                     : ElementLoop);
            // A loop iterates over categories when it has any, its own or a shared list's.
            const bool categorical = item.categories >= 0 &&
                                     !m_lists[static_cast<size_t>(item.categories)].items.empty();
            if (item.kind == SDesignItem::Grid) {
                question->SetTypeQuestion(LoopGrid);
            } else if (item.kind == SDesignItem::Loop) {
                question->SetTypeQuestion(categorical ? LoopCategorical : LoopNumeric);
                double low = 0.0;
                double high = 0.0;
                ParseDouble(item.min, low);
                ParseDouble(item.max, high);
                if (!categorical)
                    question->SetBornes(low, high);
            }
            ApplyLabels(*question, item.labels);
            AddResponses(*question, CategoriesOf(item.categories, prefix + name));
        }
        // A question inside a loop, grid or block goes by its full name, as its users call it:
        // loops repeat the same inner names, which alone would not tell their questions apart.
        const QString fullName = prefix + name;
        question->SetShortcut(fullName);
        if (!AddQuestion(std::move(question), fullName))
            return;
        if (item.kind != SDesignItem::Variable)
            BuildItems(item.children, fullName + QLatin1Char('.'), indent + 1);
    }
}

bool CDimensionsReader::AddQuestion(std::unique_ptr<CQuestion> question, const QString& fullName)
{
    question->SetCodeQuestion(m_questionCodes.Take(StableCodeFromText(fullName)));
    if (!m_options.modalites)
        question->RemoveAllModalites();
    return !m_options.questions || m_questionnaire.AddQuestion(std::move(question)) != nullptr;
}

void CDimensionsReader::ApplyVariable(CQuestion& question, const SDefinition& definition)
{
    question.SetTypeElement(ElementQuestion);
    double low = 0.0;
    double high = 0.0;
    const bool hasLow = ParseDouble(definition.min, low);
    const bool hasHigh = ParseDouble(definition.max, high);
    switch (definition.type) {
    case 1: // long
    case 6: // double
        question.SetTypeQuestion(QuestionNumeric);
        question.SetBornes(hasLow ? low : 0.0, hasHigh ? high : 0.0);
        // The decimals of a double are those its bounds are written with.
        if (definition.type == 6)
            question.SetNbreDecimal(
                !hasLow && !hasHigh
                    ? kDoubleDecimals
                    : static_cast<short>(
                          qMin(15, qMax(DecimalsOf(definition.min), DecimalsOf(definition.max)))));
        break;
    case 2:
        question.SetTypeQuestion(QuestionOpen);
        break;
    case 3: {
        question.SetTypeQuestion(QuestionClosed);
        const std::vector<int> categories = CategoriesOf(definition.categories, definition.name);
        AddResponses(question, categories);
        const int maxAnswers = hasHigh ? ClampToInt(high) : 0;
        if (maxAnswers == 1) {
            question.SetNbMaxReponse(1);
            for (const int index : categories) {
                const SCategory& category = m_categories[static_cast<size_t>(index)];
                if (category.hasFactor && !category.dontKnow)
                    question.SetEchelle(true);
            }
        } else {
            question.SetMultiple(true);
            question.SetNbMaxReponse(maxAnswers > 0 ? maxAnswers
                                                    : static_cast<int>(categories.size()));
        }
        break;
    }
    case 5: // a date and a time of day
        question.SetTypeQuestion(QuestionDate);
        question.SetDateType(DateDayTime);
        break;
    case 7:
        question.SetTypeQuestion(QuestionLogical);
        break;
    default: // 0 info, 4 object and anything newer: shown, never answered
        question.SetTypeQuestion(QuestionInfo);
        break;
    }
    ApplyLabels(question, definition.labels);
}

// Short caption: the ANALYSIS text, else the QUESTION text, else any other; the long caption
// the other way round.
void CDimensionsReader::ApplyLabels(CQuestion& question, const CLabels& labels)
{
    for (const auto& [tag, label] : labels) {
        question.SetCaptions(m_languages.IdOf(tag),
                             FirstNonEmpty({label.question, label.analysis, label.other}),
                             FirstNonEmpty({label.analysis, label.question, label.other}));
    }
}

// Categories become responses in list order, the name the entry code. A response's code is
// the category map's value; a category the map lacks (some documents map only the system
// categories) takes a code made from its name, as a question does (the number of a "_N" name,
// else StableCodeFromText), never its position, which moves whenever a category is inserted
// before it. Two responses never share a code: the map's
// values are given first, then the numbers of the "_N" names, then the codes of the other
// names, each in list order, and a code taken already gives way to the next free one above it.
void CDimensionsReader::AddResponses(CQuestion& question, const std::vector<int>& categories)
{
    enum ECodeSource : char
    {
        FromMap,
        FromNumberName,
        FromName,
    };
    std::vector<std::pair<int, ECodeSource>> wished;
    wished.reserve(categories.size());
    for (const int index : categories) {
        const QString& name = m_categories[static_cast<size_t>(index)].name;
        const auto mapped = m_categoryValues.constFind(name.toLower());
        if (mapped != m_categoryValues.constEnd()) {
            wished.emplace_back(mapped.value(), FromMap);
        } else {
            const int number = NumberOfCategoryName(name);
            wished.emplace_back(number >= 0 ? number : StableCodeFromText(name),
                                number >= 0 ? FromNumberName : FromName);
        }
    }
    CStableCodes codes;
    std::vector<int> given(categories.size());
    for (const ECodeSource source : {FromMap, FromNumberName, FromName}) {
        for (size_t i = 0; i < wished.size(); ++i) {
            if (wished[i].second == source)
                given[i] = codes.Take(wished[i].first);
        }
    }
    for (size_t i = 0; i < categories.size(); ++i) {
        const SCategory& category = m_categories[static_cast<size_t>(categories[i])];
        auto response = std::make_unique<CModalite>();
        response->SetCode(given[i]);
        response->SetEntryCode(category.name);
        response->SetExclusive(category.exclusive);
        response->SetRotationBehaviour(category.fixed ? RotationFixed : RotationAuthorised);
        if (category.hasFactor)
            response->SetValue(category.factor);
        for (const auto& [tag, label] : category.labels) {
            response->SetShortCaption(m_languages.IdOf(tag),
                                      FirstNonEmpty({label.analysis, label.question, label.other}));
        }
        if (category.dontKnow)
            question.SetNonReponse(true);
        if (category.other)
            question.SetSemiOuverte(true);
        question.AddModalite(std::move(response));
    }
}

// The categories of a list in order (indexes into m_categories), every shared list it refers
// to taken in at its place; none for -1. They count against the reader's category budget.
std::vector<int> CDimensionsReader::CategoriesOf(int list, const QString& user)
{
    std::vector<int> categories;
    if (list < 0)
        return categories;
    ResolveList(list, user);
    const SCategoryList& root = m_lists[static_cast<size_t>(list)];
    if (!SpendCategories(root.count))
        return categories;
    categories.reserve(root.count);
    // Every list walked gives a category of its own or holds two lists that give some, so the
    // walk takes at most two steps per category given.
    std::vector<std::pair<int, size_t>> stack; // list, next entry
    stack.emplace_back(root.alias >= 0 ? root.alias : list, 0);
    while (!stack.empty()) {
        auto& [index, next] = stack.back();
        const std::vector<SListItem>& items = m_lists[static_cast<size_t>(index)].resolved;
        if (next == items.size()) {
            stack.pop_back();
            continue;
        }
        const SListItem item = items[next++];
        if (item.kind == SListItem::Category)
            categories.push_back(item.index);
        else
            stack.emplace_back(item.index, 0);
    }
    return categories;
}

// Resolves a list and every list it reaches, each once for the whole document: references are
// followed to the shared lists (a missing one is told and left out), a reference back to a list
// still being resolved closes a cycle (told and left out), lists that give no category are
// dropped and a list that only stands for another is replaced by it. The walk keeps its own
// stack: lists nested or chained thousands deep cost no recursion.
void CDimensionsReader::ResolveList(int root, const QString& user)
{
    if (m_lists[static_cast<size_t>(root)].state != SCategoryList::Unresolved)
        return;
    const auto add = [](size_t count, size_t more) {
        return qMin(count + more, kMaxCategories + 1);
    };
    std::vector<std::pair<int, size_t>> stack; // list, next entry
    m_lists[static_cast<size_t>(root)].state = SCategoryList::Resolving;
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
        const int index = stack.back().first;
        const size_t next = stack.back().second;
        SCategoryList& list = m_lists[static_cast<size_t>(index)];
        if (next == list.items.size()) {
            list.state = SCategoryList::Resolved;
            if (list.resolved.size() == 1 && list.resolved[0].kind == SListItem::List)
                list.alias = list.resolved[0].index;
            stack.pop_back();
            continue;
        }
        const SListItem item = list.items[next];
        if (item.kind == SListItem::Category) {
            list.resolved.push_back(item);
            list.count = add(list.count, 1);
            ++stack.back().second;
            continue;
        }
        int target = item.index;
        if (item.kind == SListItem::Reference) {
            const SListReference& reference = m_references[static_cast<size_t>(item.index)];
            const auto shared = m_sharedLists.constFind(reference.id);
            if (shared == m_sharedLists.constEnd()) {
                WarnMissingList(reference, user);
                ++stack.back().second;
                continue;
            }
            target = shared.value();
        }
        SCategoryList& reached = m_lists[static_cast<size_t>(target)];
        if (reached.state == SCategoryList::Unresolved) {
            // Taken in once it is resolved: this entry is looked at again then.
            reached.state = SCategoryList::Resolving;
            stack.emplace_back(target, 0);
            continue;
        }
        ++stack.back().second;
        if (reached.state == SCategoryList::Resolving) {
            WarnCycle(target);
            continue;
        }
        if (reached.count == 0)
            continue;
        list.resolved.push_back({SListItem::List, reached.alias >= 0 ? reached.alias : target});
        list.count = add(list.count, reached.count);
    }
}

// Each missing list is told once, naming the first item that uses it.
void CDimensionsReader::WarnMissingList(const SListReference& reference, const QString& user)
{
    if (m_missingListsTold.contains(reference.id))
        return;
    m_missingListsTold.insert(reference.id);
    m_questionnaire.AddWarning(
        QStringLiteral("%1: the shared category list \"%2\" that \"%3\" uses is not in the "
                       "document; its categories are left out wherever it is used.")
            .arg(m_source.Name(), reference.name, user));
}

void CDimensionsReader::WarnCycle(int list)
{
    if (m_cyclesTold.contains(list))
        return;
    m_cyclesTold.insert(list);
    const SCategoryList& target = m_lists[static_cast<size_t>(list)];
    m_questionnaire.AddWarning(
        QStringLiteral("%1: the category list \"%2\" takes itself in through its references; "
                       "the reference that closes the cycle is left out.")
            .arg(m_source.Name(), target.name));
}

} // namespace

bool ReadDimensionsSource(QIODevice& device, const QString& name, const SReadOptions& options,
                          CQuestionnaire& questionnaire, QString& error)
{
    CDimensionsReader reader(device, name, options, questionnaire);
    return reader.Read(error);
}

} // namespace qnr
