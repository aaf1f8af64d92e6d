#pragma once

#include <QString>

#include <functional>
#include <optional>

class Database;

// Brings the stored settings and database of an older program version up to
// date at launch, writes the settings of a first installation, and holds the
// data migrations that the installation run performs later with its progress
// panel. Everything here runs on the main thread.
class UpgradeSteps
{
public:
    // Settings mirrored by the shared services object that a step changed;
    // the launch copies each one that is set into the shared object.
    struct Mirrors
    {
        std::optional<bool> activeCcBcc;
        std::optional<bool> sortByLastName;
        std::optional<bool> buttonDesc;
        std::optional<bool> roundPhotos;
        std::optional<bool> searchInName;
        std::optional<bool> searchInDepart;
        std::optional<bool> searchInTel;
        std::optional<bool> searchInPostal;
        std::optional<bool> searchInNotes;
        std::optional<qint64> designList;
        std::optional<bool> bottomBarVisible;
        std::optional<bool> showPhotoInList;
        std::optional<bool> companyInList;
        std::optional<bool> showTutorial;
        std::optional<qint64> displayOrdering;
        std::optional<bool> scrollBarOnTheRight;
    };

    // What the launch applies to the shared services object and the
    // application delegate once the data version has been handled.
    struct LaunchResult
    {
        qint64 oldVersion = 0;
        bool doInstall = false;
        bool doUpdate = false;
        bool firstTimeNewVersion = false;
        // The help window opens this many seconds later; 0 means it does not.
        int showHelpAfterSeconds = 0;
        Mirrors mirrors;
    };

    // Resets hint flags (mode 0: all hints pending, mode 1: per-launch flags).
    using TutorialReset = std::function<void(qint64 mode)>;

    // "displayOrdering" of a first installation: follow the contact store's
    // own name order.
    static constexpr qint64 firstDisplayOrdering = 0;
    static QString builtInTestAddress();

    explicit UpgradeSteps(Database &database);

    // Reads the data version "internalVersion" and runs the update path when
    // one is stored, the first-installation path otherwise.
    LaunchResult applyDataVersion(qint64 programVersion, const TutorialReset &initTutorial);
    void updatePath(qint64 dataVersion, qint64 programVersion, const TutorialReset &initTutorial,
                    LaunchResult &result);
    void firstInstallationPath(qint64 programVersion, const TutorialReset &initTutorial, LaunchResult &result);

    // Schema steps of older databases. A statement that fails (a column that
    // exists already) is reported and the next one still runs.
    void alterTable110();
    void alterTable120();
    void alterTable141();
    void alterTable400();
    void alterTable500();

    // The run number of the old mailing that migrateMailing handled last: -1
    // before the first call, -9 when no mailing is left.
    qint64 currentRunNr() const { return m_currentRunNr; }
    void setCurrentRunNr(qint64 value) { m_currentRunNr = value; }

    // Moves the recipients of the next old mailing into tableMailDet, with
    // the given timestamp text.
    void migrateMailing(const QString &stringCurrentDate);
    // Copies the old application-local groups into tableVdGroup.
    void migrate300a();
    // Rewrites the group references of old mailings to the new identifiers.
    void migrate300b();
    // Copies the old application-local memberships into the new contact cache.
    void mig300AfterCache();

    // The transformations of the group texts, one entry or one text at a time.
    static QString migratedMailingGroups(const QString &txgroup);
    static QString migratedCacheGroups(const QString &vdGroups);

private:
    struct Statement
    {
        const char *sql;
        const char *failureText;
    };
    void runSchemaStep(std::initializer_list<Statement> statements);
    void runUpgradeSteps(qint64 dataVersion, LaunchResult &result);
    static void setFlag(const char *key, std::optional<bool> &mirror);

    Database &m_database;
    qint64 m_currentRunNr = -1;
};
