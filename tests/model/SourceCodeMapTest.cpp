#include "model/MatchIndexes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pelko_wave;

// A source id names a code exactly when it is that code as "%d" writes it.
TEST(SourceCodeMap, ASourceIdNamesTheCodeItIsWrittenAs)
{
    const char* const ids[] = {"0",           "7",           "-7",
                               "-0",          "007",         "+7",
                               " 7",          "7 ",          "",
                               "-",           "2147483647",  "2147483648",
                               "-2147483648", "-2147483649", "99999999999999999999",
                               "1e3",         "\xef\xbc\x91"}; // the last a full-width one
    for (const char* id : ids) {
        const QString text = QString::fromUtf8(id);
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        const bool written = ok && value >= std::numeric_limits<int>::min() &&
                             value <= std::numeric_limits<int>::max() &&
                             QString::number(value) == text;
        int code = 12345;
        EXPECT_EQ(ReadCodeAsWritten(text, code), written) << id;
        if (written) {
            EXPECT_EQ(code, value) << id;
        }
    }

    CSourceCodeMap codes;
    codes.Insert(7, 3);
    codes.Insert(-2, 4);
    codes.Insert(7, 5); // the item added last wins
    EXPECT_EQ(codes.Find(QStringLiteral("7")), 5);
    EXPECT_EQ(codes.Find(QStringLiteral("-2")), 4);
    EXPECT_EQ(codes.Find(QStringLiteral("07")), -1);
    EXPECT_EQ(codes.Find(QStringLiteral("8")), -1);
}

// A map of a question's few codes and one of a questionnaire's many find alike: the item added
// last wins, before and after the map grows past the codes it searches in turn, and two maps of
// the same codes and positions are equal in whatever order the codes came.
TEST(SourceCodeMap, ManyCodesFindAsFewDo)
{
    for (const int count : {1, 15, 16, 17, 40, 1000}) {
        CSourceCodeMap codes;
        for (int i = 0; i < count; ++i)
            codes.Insert(3 * i - 20, i);
        for (int i = 0; i < count; i += 2)
            codes.Insert(3 * i - 20, count + i); // the later item of the code wins
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(codes.Find(QString::number(3 * i - 20)), i % 2 == 0 ? count + i : i)
                << count << ' ' << i;
        EXPECT_EQ(codes.Find(QString::number(3 * count - 20)), -1) << count;
        EXPECT_EQ(codes.Find(QString::number(-19)), -1) << count;
        EXPECT_EQ(codes.GetEntries().size(), size_t(count)) << count;

        CSourceCodeMap reversed;
        for (int i = count - 1; i >= 0; --i)
            reversed.Insert(3 * i - 20, i % 2 == 0 ? count + i : i);
        EXPECT_TRUE(codes == reversed) << count;
        reversed.Insert(-20, -1);
        EXPECT_FALSE(codes == reversed) << count;
        reversed.Insert(-20, count);
        EXPECT_TRUE(codes == reversed) << count;
        reversed.Insert(3 * count - 20, 0);
        EXPECT_FALSE(codes == reversed) << count;

        codes.Clear();
        EXPECT_TRUE(codes.IsEmpty());
        EXPECT_EQ(codes.Find(QStringLiteral("-20")), -1) << count;
        codes.Insert(-20, 9);
        EXPECT_EQ(codes.Find(QStringLiteral("-20")), 9) << count;
    }
}
