/*
 * Builds the program's own version resource from build-time macros and reads it, or another
 * resource, into a CVersionInfo. ProgramVersionResource keeps the built resource in a static made
 * on first use. CVersionInfo::Load looks its strings up under the block of the resource's first
 * translation, turns the fixed words into version texts and reads the module file's time.
 * OperatingSystemText and FileTypeText map fixed-record words to captions and leave unknown values
 * to the caller's current text.
 */
#include "platform/VersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// "5,2,3,8" (or "5.2.3.8") as the two words of a fixed version.
void ParseVersionWords(const QString& text, uint32_t& high, uint32_t& low)
{
    // Commas become dots so both spellings split alike. A part that is not a number reads as 0,
    // and each part is masked to 16 bits, so "70000" keeps 4464. Missing parts stay 0: "5.2" gives
    // a low word of 0.
    const QStringList parts = QString(text).replace(u',', u'.').split(u'.');
    uint32_t numbers[4] = {};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        numbers[i] = parts[i].trimmed().toUInt() & 0xFFFF;
    // Two numbers share a word, the first in the high half: "5,2,3,8" gives high 0x00050002 and
    // low 0x00030008.
    high = numbers[0] << 16 | numbers[1];
    low = numbers[2] << 16 | numbers[3];
}

SVersionResource MakeProgramVersionResource()
{
    SVersionResource resource;
    SFixedFileInfo& fixed = resource.Fixed;
    fixed.Signature = 0xFEEF04BD;
    fixed.StrucVersion = 0x00010000;
    ParseVersionWords(QStringLiteral(PLIM_FILE_VERSION), fixed.FileVersionMS, fixed.FileVersionLS);
    ParseVersionWords(QStringLiteral(PLIM_PRODUCT_VERSION), fixed.ProductVersionMS,
                      fixed.ProductVersionLS);
    fixed.FileFlagsMask = 0x3F;
    fixed.FileOS = 0;   // no operating system of the table: this is not a Windows build
    fixed.FileType = 1; // an application

    const uint16_t language = PLIM_LANGUAGE_ID;
    const uint16_t codePage = PLIM_CODE_PAGE;
    resource.Translations.append({language, codePage});
    // Language and code page are written as four hex digits each, so Load finds these strings when
    // it formats its own block from the same translation.
    const QString block = QStringLiteral("\\StringFileInfo\\%1%2\\")
                              .arg(language, 4, 16, QLatin1Char('0'))
                              .arg(codePage, 4, 16, QLatin1Char('0'));
    // Keys are stored in this spelling. Load asks for some with other capitals ("LegalCopyRight",
    // "OriginalFileName"), which QueryString still finds because it ignores case.
    const QPair<const char*, const char*> strings[] = {
        {"CompanyName", PLIM_COMPANY_NAME},
        {"LegalCopyright", PLIM_LEGAL_COPYRIGHT},
        {"ProductName", PLIM_PRODUCT_NAME},
        {"ProductVersion", PLIM_PRODUCT_VERSION},
        {"OriginalFilename", PLIM_ORIGINAL_FILE_NAME},
        {"FileDescription", PLIM_FILE_DESCRIPTION},
        {"FileVersion", PLIM_FILE_VERSION},
        {"InternalName", PLIM_INTERNAL_NAME},
    };
    for (const auto& [key, value] : strings)
        resource.Strings.insert(block + QLatin1String(key), QString::fromUtf8(value));
    return resource;
}

// The module file of the running program.
QString RunningModulePath()
{
    // On Linux /proc/self/exe links to the running executable. Where it does not, the target is
    // empty and the application object's path is used, asked only when such an object exists. With
    // neither, the path is empty and Load refuses it.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    QString path = self.symLinkTarget();
    if (path.isEmpty() && QCoreApplication::instance())
        path = QCoreApplication::applicationFilePath();
    return path;
}

} // namespace

QString SVersionResource::QueryString(const QString& path) const
{
    // This is a linear scan, not a map lookup: the map orders its keys case-sensitively, so find
    // could not match a path written in other capitals.
    for (auto it = Strings.begin(); it != Strings.end(); ++it) {
        if (it.key().compare(path, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QString();
}

const SVersionResource& ProgramVersionResource()
{
    // The resource is built once, on the first call, and shared by every later caller; C++ runs
    // that first construction once even when threads race to it.
    static const SVersionResource resource = MakeProgramVersionResource();
    return resource;
}

int ProgramLanguageId()
{
    const SVersionResource& resource = ProgramVersionResource();
    // This is 0 when the resource has no translation; the resource built here always has one.
    return resource.Translations.isEmpty() ? 0 : resource.Translations.first().first;
}

bool CVersionInfo::Load()
{
    return Load(RunningModulePath(), &ProgramVersionResource());
}

bool CVersionInfo::Load(const QString& modulePath, const SVersionResource* resource)
{
    // An empty path refuses the load before anything changes. A null resource still records the
    // path, then refuses, leaving the other fields as they were.
    if (modulePath.isEmpty())
        return false;
    m_modulePath = modulePath;
    if (!resource)
        return false;
    m_fixed = resource->Fixed;

    // A resource without a translation table reads its strings under language and code page 0.
    if (!resource->Translations.isEmpty()) {
        m_language = resource->Translations.first().first;
        m_codePage = resource->Translations.first().second;
    }
    const QString block = QStringLiteral("\\StringFileInfo\\%1%2\\")
                              .arg(m_language, 4, 16, QLatin1Char('0'))
                              .arg(m_codePage, 4, 16, QLatin1Char('0'));
    // A key with no value reads as a null text, so its getter then returns an empty text.
    const auto read = [&](const char* key) { return resource->QueryString(block + key); };
    m_companyName = read("CompanyName");
    m_legalCopyright = read("LegalCopyRight");
    m_productName = read("ProductName");
    m_productVersion = read("ProductVersion");
    m_originalFileName = read("OriginalFileName");
    m_fileDescription = read("FileDescription");
    m_fileVersion = read("FileVersion");
    m_internalName = read("InternalName");

    m_majorVersion = QString::number(m_fixed.FileVersionMS >> 16);
    m_minorVersion = QString::number(m_fixed.FileVersionMS & 0xFFFF);
    m_versionNumber = QStringLiteral("%1.%2.%3.%4")
                          .arg(m_fixed.FileVersionMS >> 16)
                          .arg(m_fixed.FileVersionMS & 0xFFFF)
                          .arg(m_fixed.FileVersionLS >> 16)
                          .arg(m_fixed.FileVersionLS & 0xFFFF);
    // Values the tables do not know keep the previous text, which is empty on a first load.
    m_fileType = FileTypeText(m_fixed.FileType, m_fixed.FileSubtype, m_fileType);
    m_operatingSystem = OperatingSystemText(m_fixed.FileOS, m_operatingSystem);

    // The file time is best effort: a module that cannot be read keeps the time it had.
    const QFileInfo module(m_modulePath);
    if (module.exists() && module.isReadable())
        m_fileTime = module.lastModified().toLocalTime();
    return true;
}

QString CVersionInfo::OperatingSystemText(uint32_t os, const QString& unchanged)
{
    // The program's own resource sets FileOS to 0, so it reads "Unknown OS".
    switch (os) {
    case 0x00000:
        return QStringLiteral("Unknown OS");
    case 0x10000:
        return QStringLiteral("MS-DOS");
    case 0x10001:
        return QStringLiteral("16-bit windows running on MS-DOS");
    case 0x10004:
        return QStringLiteral("Win32 API running on MS-DOS");
    case 0x20000:
        return QStringLiteral("16-bit OS/2");
    case 0x20002:
        return QStringLiteral("16-bit Presentation manager running on 16-bit OS/2");
    case 0x30000:
        return QStringLiteral("32-bit OS/2");
    case 0x40000:
        return QStringLiteral("Windows NT");
    case 0x40004:
        return QStringLiteral("Win32 API on Windows NT");
    default:
        return unchanged;
    }
}

QString CVersionInfo::FileTypeText(uint32_t type, uint32_t subtype, const QString& unchanged)
{
    static const char* const kDrivers[] = {
        "Unknown driver",     "Printer driver", "Keyboard driver", "Language driver",
        "Display driver",     "Mouse driver",   "Network driver",  "System driver",
        "Installable driver", "Sound driver"};
    static const char* const kFonts[] = {"Unknown font", "Raster font", "Vector font",
                                         "Truetype font"};
    // Types 3 and 4 take their text from the subtype, which indexes the arrays above. A subtype
    // past their end keeps the caller's text, as do type 6 and any unlisted type. The program's
    // own resource has type 1, "Application".
    switch (type) {
    case 0:
        return QStringLiteral("Unknown type");
    case 1:
        return QStringLiteral("Application");
    case 2:
        return QStringLiteral("Dynamic link library");
    case 3:
        return subtype < std::size(kDrivers) ? QString::fromLatin1(kDrivers[subtype]) : unchanged;
    case 4:
        return subtype < std::size(kFonts) ? QString::fromLatin1(kFonts[subtype]) : unchanged;
    case 5:
        return QStringLiteral("Virtual device");
    case 7:
        return QStringLiteral("Static link library");
    default:
        return unchanged;
    }
}
