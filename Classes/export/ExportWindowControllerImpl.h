#pragma once

#include "contacts/PersonObj.h"
#include "export/ExportEngine.h"
#include "export/ExportObj.h"
#include "export/ExportWindowController.h"
#include "export/OutputWindowController.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class BackgroundRun;
class ProfileListWidget;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class SCButtonAction;
class TableControllerExport;
class TouchBarModel;

// The export window: the profile list, the file type and output format of
// the selected profile, its fields and address parts (chosen in the
// selection-list dialog), the number of contacts the list shows, and the
// run: a worker that writes the workbook or CSV text while the window shows
// its progress, then the temporary file and the save dialog.
//
// The window opens in the mode of the list: normal export, or the mode of
// the mailing under review (text message or e-mail), which selects the
// profiles shown and adds the mailing key to the field lists.
class ExportWindowControllerImpl : public OutputWindowController, public ExportWindowController
{
    Q_OBJECT
public:
    // What the save dialog offers: the folder to open in (may be empty), the
    // proposed name, the filter of the file type ("CSV (*.csv)") and its
    // extension without the dot.
    struct SaveRequest
    {
        QString folder;
        QString proposedName;
        QString filter;
        QString suffix;
    };
    // The save dialog: answers the chosen path, empty when cancelled.
    using SaveLocationChooser = std::function<QString(QWidget *parent, const SaveRequest &request)>;

    ExportWindowControllerImpl();
    ~ExportWindowControllerImpl() override;

    // ExportWindowController
    void setToolBox(ToolBox *toolBox) override { m_toolBox = toolBox; }
    QWidget *window() const override { return OutputWindowController::window(); }
    void callNormal() override;
    void showWindow() override { showOutputWindow(); }
    void close() override { OutputWindowController::close(); }
    void handleBlockedExport(const QString &blocked) override;
    void personObjectsToExport(const QList<PersonObj> &persons) override;
    void controlBackWithValue(const QString &word, const QString &value) override;

    // SSWindowController
    bool resetWindowPos() override;

    // SSWindowDelegate
    void windowWillClose() override;
    void windowDidMove() override;

    // From the profile list: "0" name editing ended, "2" the profile changed.
    void didChangeSelectionExport(const QString &message);

    // Actions of the window's controls.
    void buttonContinuePressed();
    void popUpFileTypeChanged(qint64 tag);
    void popUpOutputFormatChanged(qint64 tag);
    void buttonFieldsEditPressed();
    void buttonAddressesEditPressed();
    void cancel() override;

    // The touch bar as a model: built on demand, dropped when the state
    // changes.
    const TouchBarModel &touchBar();
    void refreshTouchBarExport();

    // State for tests and the window's own checks.
    const ExportObj &exportObj() const { return m_exportObj; }
    bool isExecutingThread() const { return m_isExecutingThread; }
    bool holdsContacts() const { return m_arrayPersonObjects.has_value(); }
    qint64 lastExcelOutputFormat() const { return m_lastExcelOutputFormat; }
    TableControllerExport *tableControllerExport() const { return m_tableControllerExport; }
    BackgroundRun *runner() const { return m_runner; }
    void setSaveLocationChooser(SaveLocationChooser chooser) { m_saveLocationChooser = std::move(chooser); }

    // Controls, for layout checks and tests.
    QComboBox *popUpFileType() const { return m_popUpFileType; }
    QComboBox *popUpOutputFormat() const { return m_popUpOutputFormat; }
    QTextEdit *textViewFields() const { return m_textViewFields; }
    QTextEdit *textViewAdresses() const { return m_textViewAdresses; }
    QLabel *labelFields() const { return m_labelFields; }
    QLabel *labelAddresses() const { return m_labelAddresses; }
    QLabel *labelContacts() const { return m_labelContacts; }
    QPushButton *buttonContinue() const;
    QPushButton *buttonFieldsEdit() const;
    QPushButton *buttonAddressesEdit() const;
    QProgressBar *progressBar() const { return m_progressBar; }

    static constexpr double contentWidth = 580;
    static constexpr double contentHeight = 430;

Q_SIGNALS:
    // The run ended and its files were handled (written, offered, failed or
    // nothing for a cancel); tests wait for it.
    void exportEnded(int status);

private:
    void buildWindow() override;
    void buildControls(QWidget *content);
    void placeWindow();
    void buildExportView();
    void loadExportFromDb();
    void handlePopUpOutputFormat();
    void handleContinueEnabled();
    void handleTextViews();
    void fillTextViewFields();
    void fillTextViewAddresses();
    void focusOnContinue();
    void placeFieldsEditButton();
    QString placeKey() const;

    // The run.
    ExportEngine::Input runInput() const;
    void progressExportStart(qint64 totalProgress);
    void showProgressExport(qint64 current, qint64 total);
    void progressExportStop(const ExportEngine::Result &result);
    bool writeTemporary(const ExportEngine::Result &result);
    // The save dialog, then the copy; a name whose extension says the other
    // file type is questioned first.
    void exportDocument(const QString &folder, const QString &proposedName);
    void questionExtension(const QString &target);
    void saveTo(const QString &target);
    QStringList runNotes(const ExportEngine::Result &result) const;
    void showAlert(int style, const QString &title, const QString &message);
    void showError(const QString &message);

    TableControllerExport *m_tableControllerExport = nullptr;
    ProfileListWidget *m_profileList = nullptr;
    QPushButton *m_buttonAdd = nullptr;
    QPushButton *m_buttonRemove = nullptr;
    QLabel *m_labelFileName = nullptr;
    QLabel *m_labelFileType = nullptr;
    QComboBox *m_popUpFileType = nullptr;
    QLabel *m_labelOutputFormat = nullptr;
    QComboBox *m_popUpOutputFormat = nullptr;
    QLabel *m_labelFields = nullptr;
    QTextEdit *m_textViewFields = nullptr;
    QLabel *m_labelAddresses = nullptr;
    QTextEdit *m_textViewAdresses = nullptr;
    QLabel *m_labelContacts = nullptr;
    SCButtonAction *m_buttonFieldsEdit = nullptr;
    SCButtonAction *m_buttonAddressesEdit = nullptr;
    SCButtonAction *m_buttonContinue = nullptr;
    QProgressBar *m_progressBar = nullptr;
    BackgroundRun *m_runner = nullptr;
    // What the running export will have made.
    std::shared_ptr<ExportEngine::Result> m_runResult;
    std::unique_ptr<TouchBarModel> m_touchBar;

    ExportObj m_exportObj;
    std::optional<QList<PersonObj>> m_arrayPersonObjects;
    qint64 m_lastExcelOutputFormat = -1;
    bool m_isExecutingThread = false;
    // The file type of the written temporary file and the notes of its run,
    // shown once the user saved it.
    bool m_savingExcel = true;
    QStringList m_pendingNotes;
    SaveLocationChooser m_saveLocationChooser;
};
