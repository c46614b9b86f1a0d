// Writes the program's icon as the hicolor theme keeps it: drawn at each size a desktop asks for,
// "<folder>/<n>x<n>/apps/plim.png", then the file "<folder>/icons.stamp" that says all are there.
//   plim_make_icons FOLDER

#include "controls/Pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: plim_make_icons FOLDER\n");
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    for (const int size : kProgramIconSizes) {
        const QString place = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = folder.filePath(place + QStringLiteral("/plim.png"));
        const QImage icon = ProgramIconPicture(size);
        if (!folder.mkpath(place) || icon.isNull() || !icon.save(path, "PNG")) {
            std::fprintf(stderr, "plim_make_icons: %s could not be written\n", qPrintable(path));
            return 1;
        }
    }
    QFile stamp(folder.filePath(QStringLiteral("icons.stamp")));
    if (!stamp.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "plim_make_icons: %s could not be written\n",
                     qPrintable(stamp.fileName()));
        return 1;
    }
    return 0;
}
