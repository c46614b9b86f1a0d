/*
 * Reads and writes pane layout integers under the profile's "Layout/" prefix, opening the user
 * profile afresh for each call. A pane's size is two keys: its name with "Width" appended and its
 * name with "Height" appended.
 */
#include "views/ViewLayout.h"

#include "app/OptionsProfile.h"

#include <QSettings>

namespace view_layout {

namespace {

QString ProfileKey(const QString& key)
{
    return QStringLiteral("Layout/") + key;
}

} // namespace

int ReadValue(const QString& key)
{
    const std::unique_ptr<QSettings> profile = OpenUserProfile();
    bool ok = false;
    // A missing key yields -1 through the default, and a stored value that is not a number fails
    // toInt, which also gives -1.
    const int value = profile->value(ProfileKey(key), -1).toInt(&ok);
    return ok ? value : -1;
}

void WriteValue(const QString& key, int value)
{
    const std::unique_ptr<QSettings> profile = OpenUserProfile();
    profile->setValue(ProfileKey(key), value);
}

void ReadPaneSize(const QString& name, int& width, int& height)
{
    width = ReadValue(name + QStringLiteral("Width"));
    height = ReadValue(name + QStringLiteral("Height"));
}

void SavePaneSize(const QString& name, const QSize& size)
{
    const std::unique_ptr<QSettings> profile = OpenUserProfile();
    profile->setValue(ProfileKey(name + QStringLiteral("Width")), size.width());
    profile->setValue(ProfileKey(name + QStringLiteral("Height")), size.height());
}

} // namespace view_layout
