// The include rules of the source tree: Classes/ and Platform/ are the only
// include roots, so every quoted include names its folder; the core of the
// program reaches other Classes/ folders only through forward declarations;
// the folders of Classes/ are layers that include only those below them; the
// platform layers never include the program.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// What the rules need to know about the source tree: its root path and the folder names found on
// disk. Only the order of the layers is written down by hand.
struct Tree
{
    QString root;
    QSet<QString> classesFolders;
    QSet<QString> platformLayers;

    // Looks under both include roots, so it does not matter here which of them holds the file.
    bool resolves(const QString &include) const
    {
        return QFileInfo::exists(root + QLatin1String("/Classes/") + include)
               || QFileInfo::exists(root + QLatin1String("/Platform/") + include);
    }
};

// The folders of Classes/ from the bottom up; each includes only itself and
// those before it here.
const QStringList &layers()
{
    // The position in this list is the rank of a layer. A folder missing here gets -1 from
    // indexOf, which would make the comparison of ranks meaningless; that is why the last test
    // requires each folder of Classes/ to be listed.
    static const QStringList order = {QStringLiteral("core"),     QStringLiteral("contacts"), QStringLiteral("controls"),
                                      QStringLiteral("settings"), QStringLiteral("mailing"),  QStringLiteral("person"),
                                      QStringLiteral("export"),   QStringLiteral("groups"),   QStringLiteral("list"),
                                      QStringLiteral("app")};
    return order;
}

// Direct subfolders only. A path that does not exist gives an empty set.
QSet<QString> subfolders(const QString &path)
{
    const QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}

// What is wrong with one include of one file (path relative to the tree's
// root); empty when nothing is.
QString violation(const Tree &tree, const QString &file, const QString &include)
{
    // Without a slash, as in "ListCell.h", or with one at the very start, the folder stays empty
    // and matches no known folder. "../core/ToolBox.h" gives "..", which is not one either.
    const qsizetype slash = include.indexOf(QLatin1Char('/'));
    const QString folder = slash > 0 ? include.left(slash) : QString();
    const bool inClasses = tree.classesFolders.contains(folder);
    const bool inPlatform = tree.platformLayers.contains(folder);
    if (!inClasses && !inPlatform)
        return QStringLiteral("does not name a folder of Classes/ or Platform/");
    // Core is the lowest layer, so the next rule would reject most of these as well. Coming first,
    // this one gives the more exact message and also catches a folder that is not listed among the
    // layers.
    if (file.startsWith(QLatin1String("Classes/core/")) && inClasses && folder != QLatin1String("core"))
        return QStringLiteral("core includes another Classes/ folder");
    // The second part of the file's path is its own folder. For a file in settings, rank 3, an
    // include from mailing, rank 4, is refused; equal or lower ranks pass, so list may include
    // groups.
    if (file.startsWith(QLatin1String("Classes/")) && inClasses
        && layers().indexOf(folder) > layers().indexOf(file.section(QLatin1Char('/'), 1, 1)))
        return QStringLiteral("includes a Classes/ folder above its own");
    if (file.startsWith(QLatin1String("Platform/")) && inClasses)
        return QStringLiteral("a platform layer includes the program");
    // Looked up last, so an include that breaks a layer rule is reported for that and not for a
    // missing file.
    if (!tree.resolves(include))
        return QStringLiteral("names no file under Classes/ or Platform/");
    return {};
}

// Returns the paths between the quotes, in the order of the file. Includes in angle brackets do
// not match, so system and library headers stay outside the rules. A file that cannot be opened
// gives an empty list.
QStringList quotedIncludes(const QString &path)
{
    // The multiline option lets ^ match at the start of each line rather than only at the start of
    // the text.
    static const QRegularExpression pattern(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList includes;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        includes.append(it.next().captured(1));
    return includes;
}

Tree sourceTree()
{
    Tree tree;
    // The macro has to be a string literal, since it is joined with "/.." at compile time;
    // cleanPath then resolves the step up to the parent folder.
    tree.root = QDir::cleanPath(QStringLiteral(VD_TEST_SOURCE_DIR "/.."));
    tree.classesFolders = subfolders(tree.root + QLatin1String("/Classes"));
    tree.platformLayers = subfolders(tree.root + QLatin1String("/Platform"));
    return tree;
}

TEST(IncludeRules, TheRulesCatchWhatTheyForbid)
{
    const Tree tree = sourceTree();
    struct Case
    {
        const char *file;
        const char *include;
        bool allowed;
    };
    // The including files are only names and are not opened, but an allowed include has to exist
    // on disk, because the last rule looks it up. Renaming or moving such a header means changing
    // its case here.
    const Case cases[] = {
        {"Classes/core/ToolBox.cpp", "core/MacBox.h", true},
        {"Classes/core/ToolBox.cpp", "kit/KitColor.h", true},
        {"Classes/core/ToolBox.cpp", "controls/PaletteColor.h", false},
        {"Classes/controls/ListView.cpp", "core/ToolBox.h", true},
        {"Classes/controls/ListView.cpp", "ListCell.h", false},
        {"Classes/controls/ListView.cpp", "../core/ToolBox.h", false},
        {"Classes/controls/ListView.cpp", "list/NoSuchFile.h", false},
        {"Classes/controls/ListView.cpp", "list/AreaViewController.h", false},
        {"Classes/settings/HelpViewController.cpp", "mailing/MailingBox.h", false},
        {"Classes/person/PersonPaneCommands.cpp", "groups/GroupsWindowControllerImpl.h", false},
        {"Classes/list/ToolBarController.cpp", "app/AppDelegate.h", false},
        {"Classes/list/ToolBarController.cpp", "groups/FilterViewController.h", true},
        {"Classes/app/AppDelegate.cpp", "list/AreaViewController.h", true},
        {"Classes/mailing/MailingBox.cpp", "mailing/MailingObj.h", true},
        {"Platform/ui/NamedImage.cpp", "kit/KitImage.h", true},
        {"Platform/ui/NamedImage.cpp", "core/ToolBox.h", false},
    };
    for (const Case &c : cases) {
        const QString found = violation(tree, QString::fromLatin1(c.file), QString::fromLatin1(c.include));
        EXPECT_EQ(found.isEmpty(), c.allowed) << c.file << " includes " << c.include << ": " << qPrintable(found);
    }
}

TEST(IncludeRules, EveryIncludeOfTheProgramAndItsLayersFollowsThem)
{
    const Tree tree = sourceTree();
    // If the root is wrong, both folder sets are empty; the test stops here and prints the path
    // instead of going on to scan nothing.
    ASSERT_TRUE(tree.classesFolders.contains(QStringLiteral("core"))) << qPrintable(tree.root);
    ASSERT_TRUE(tree.platformLayers.contains(QStringLiteral("kit")));
    // A new folder of Classes/ takes its place among the layers.
    for (const QString &folder : tree.classesFolders)
        EXPECT_TRUE(layers().contains(folder)) << qPrintable(folder) << " is not among the layers";

    QStringList problems;
    qsizetype checked = 0;
    for (const QString top : {QStringLiteral("Classes"), QStringLiteral("Platform")}) {
        QDirIterator it(tree.root + QLatin1Char('/') + top, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The rules compare the start of the path with "Classes/" and "Platform/", so it must
            // be relative to the root.
            const QString file = QDir(tree.root).relativeFilePath(path);
            for (const QString &include : quotedIncludes(path)) {
                ++checked;
                const QString found = violation(tree, file, include);
                // Collected rather than failed one by one, so a single run lists all the offending
                // includes with their reasons.
                if (!found.isEmpty())
                    problems.append(QStringLiteral("%1: \"%2\" %3").arg(file, include, found));
            }
        }
    }
    // Keeps the test from passing only because no include was found.
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
}

} // namespace
