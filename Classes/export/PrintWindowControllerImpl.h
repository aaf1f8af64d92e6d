#pragma once

#include "contacts/PersonObj.h"
#include "export/OutputWindowController.h"
#include "export/PrintComposition.h"
#include "export/PrintWindowController.h"
#include "controls/SCTextDelegate.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>

class BackgroundRun;
class PrintPagesView;
class PrintToolBarController;
class QComboBox;
class QFrame;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTextEdit;
class SCButtonAction;
class SCScroller;
class SCTextViewCP;
class TouchBarModel;

// The print window: a preview of the contacts composed as a text list (one
// or two levelled columns, a delimiter line between contacts, lines in
// format A, B or C), which the user may edit by hand before printing, and a
// settings face for the format, columns, delimiter, the field lists of
// persons and companies and the print font. It prints the shown list of the
// contact list (also a mailing's recipients) or one contact of the person
// card.
//
// The composition runs on a worker; the preview shows the text magnified
// 1.5 times; undo and redo cover hand edits of the left column; the print
// job lays both columns out for paper through PrintPaginator.
class PrintWindowControllerImpl : public OutputWindowController, public PrintWindowController, public SCTextDelegate
{
    Q_OBJECT
public:
    // The print dialog: answers whether to print (the printer holds the
    // user's choices). The font dialog: the chosen font or none.
    using PrintDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
    using FontChooser = std::function<std::optional<QFont>(QWidget *parent, const QFont &current)>;

    PrintWindowControllerImpl();
    ~PrintWindowControllerImpl() override;

    // PrintWindowController
    void setToolBox(ToolBox *toolBox) override { m_toolBox = toolBox; }
    void setParmSubMode(qint64 parmSubMode) override { m_parmSubMode = parmSubMode; }
    QWidget *window() const override { return OutputWindowController::window(); }
    void showWindow() override;
    void close() override { OutputWindowController::close(); }
    void addPersonObj(const PersonObj &personObj) override;
    void handleBlockedPrint(const QString &blocked) override;
    void personObjectsToPrint(const QList<PersonObj> &persons) override;
    void controlBackWithValue(const QString &word, const QString &value) override;

    // SSWindowController
    bool resetWindowPos() override;

    // SSWindowDelegate
    void windowWillClose() override;
    void windowDidMove() override;
    void windowDidResize() override;

    // SCTextDelegate: the preview's own undo is off; these steps stand in.
    bool answersUndo() const override { return true; }
    bool answersRedo() const override { return true; }
    void undo(QWidget *sender) override;
    void redo(QWidget *sender) override;
    void textViewBecameFirstResponder() override;

    // Actions.
    void buttonPrintPressed();
    void buttonPreferencesPressed();
    void buttonDonePressed();
    void buttonFieldsPersEditPressed();
    void buttonFieldsCompEditPressed();
    void buttonFontPressed();
    void changeFont(const QFont &font);
    void popUpFormatChanged(qint64 tag);
    void popUpColumnsChanged(qint64 tag);
    void popUpDelimiterChanged(qint64 tag);
    void cancel() override;
    // Asks for a composition; it starts on a short timer once no run is
    // under way.
    void handlePrint();
    void settingsMode(bool settings);
    // The preview shows the pages as they will print, or (editing) the
    // columns' text to change by hand.
    void setEditingText(bool editing);
    bool isEditingText() const { return m_editingText; }

    const TouchBarModel &touchBar();
    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }

    // State for tests.
    qint64 parmSubMode() const { return m_parmSubMode; }
    bool isSettingsMode() const { return m_isSettingsMode; }
    bool isExecutingThread() const { return m_isExecutingThread; }
    bool manualChanges() const { return m_manualChanges; }
    bool isSingleMode() const { return m_isSingleMode; }
    QString printFieldsPers() const { return m_printFieldsPers; }
    QString printFieldsComp() const { return m_printFieldsComp; }
    QFont printFont() const { return m_printFont; }
    QString printText1() const { return m_printText1; }
    QString printText2() const { return m_printText2; }
    SCTextViewCP *textMessage1() const { return m_textMessage1; }
    SCTextViewCP *textMessage2() const { return m_textMessage2; }
    QFrame *lineVertical() const { return m_lineVertical; }
    QScrollArea *scrollMessage() const { return m_scrollMessage; }
    QScrollArea *scrollPages() const { return m_scrollPages; }
    PrintPagesView *pagesView() const { return m_pagesView; }
    QTextEdit *textViewFieldsPers() const;
    QTextEdit *textViewFieldsComp() const;
    QLabel *labelContacts() const { return m_labelContacts; }
    QLabel *labelFont() const { return m_labelFont; }
    QPushButton *buttonContinue() const;
    QComboBox *popUpFormat() const { return m_popUpFormat; }
    QComboBox *popUpColumns() const { return m_popUpColumns; }
    QComboBox *popUpDelimiter() const { return m_popUpDelimiter; }
    QUndoStack &undoStack() { return m_undoStack; }
    PrintToolBarController *printToolBarController() const { return m_printToolBarController; }
    BackgroundRun *run() const { return m_run; }

    static constexpr double magnification = 1.5;
    static constexpr int normalWidth = 810;
    static constexpr int settingsMinWidth = 580;
    static constexpr int settingsHeight = 422;

Q_SIGNALS:
    // A composition ended and the preview shows its text.
    void compositionEnded(bool completed);
    // The print dialog was answered (printed or not).
    void printJobEnded(bool printed);

private:
    void buildWindow() override;
    void buildNormalView();
    void buildSettingsView();
    void loadSettings();
    void placeWindow();
    // Moves the window (its frame included) onto the screen's free area.
    void keepOnScreen();
    // Whether the window stands where keepOnScreen() put it: not a place
    // the user chose, so not stored.
    bool isFittedPlace() const;
    void arrangePrint();
    void arrangeSettings();
    void arrangePreviewDocument();
    void applyPrintFont();
    void fillFieldViews();
    void fillFieldView(QTextEdit *view, QLabel *label, const QString &fields, bool company);
    void handleContinueEnabled();
    void focusOnPrint();
    void refreshScroller();
    // Shows or hides the preview (hidden while a run composes) in its
    // current face.
    void showPreview(bool shown);
    void refreshPages();
    void scrollerAction();
    void showCount();
    void openFieldList(bool company);
    QString pointKey() const;
    QString sizeKey() const;

    // Hand edits and undo.
    void setPreviewText(SCTextViewCP *view, const QString &text);
    void leftContentsChange(int position, int charsRemoved, int charsAdded);
    void previewTextChanged(SCTextViewCP *view);
    void doUndo(const QString &text);

    // Composition.
    void printLaunch();
    void progressPrintStart();
    void progressPrintStop(const PrintComposition::Result &result, bool completed);
    PrintComposition::Settings compositionSettings() const;

    qint64 m_parmSubMode = 0;
    qint64 m_printFormat = 1;
    qint64 m_printColumns = 1;
    qint64 m_printDelimiter = 1;
    QString m_printFieldsPers;
    QString m_printFieldsComp;
    QFont m_printFont;
    std::optional<QList<PersonObj>> m_arrayPersonObjects;
    bool m_isSingleMode = false;
    bool m_isSettingsMode = false;
    bool m_isBlocked = false;
    bool m_settingsChanged = false;
    bool m_isFieldsCompany = false;
    bool m_manualChanges = false;
    bool m_firstPrint = true;
    bool m_printWaitsForContacts = false;
    bool m_isExecutingThread = false;
    QSize m_oldWindowSize;

    PrintToolBarController *m_printToolBarController = nullptr;
    QWidget *m_viewNormal = nullptr;
    QWidget *m_viewSettings = nullptr;
    QScrollArea *m_scrollMessage = nullptr;
    QScrollArea *m_scrollPages = nullptr;
    PrintPagesView *m_pagesView = nullptr;
    bool m_editingText = false;
    bool m_previewShown = true;
    QWidget *m_previewDocument = nullptr;
    SCTextViewCP *m_textMessage1 = nullptr;
    SCTextViewCP *m_textMessage2 = nullptr;
    QFrame *m_lineVertical = nullptr;
    SCScroller *m_scrollerVerticalRight = nullptr;
    QLabel *m_labelContacts = nullptr;
    SCButtonAction *m_buttonContinue = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_labelFormat = nullptr;
    QComboBox *m_popUpFormat = nullptr;
    QLabel *m_labelColumns = nullptr;
    QComboBox *m_popUpColumns = nullptr;
    QLabel *m_labelDelimiter = nullptr;
    QComboBox *m_popUpDelimiter = nullptr;
    QLabel *m_labelFieldsPers = nullptr;
    QTextEdit *m_textViewFieldsPers = nullptr;
    QLabel *m_labelFieldsComp = nullptr;
    QTextEdit *m_textViewFieldsComp = nullptr;
    SCButtonAction *m_buttonFieldsPersEdit = nullptr;
    SCButtonAction *m_buttonFieldsCompEdit = nullptr;
    SCButtonAction *m_buttonFont = nullptr;
    QLabel *m_labelFont = nullptr;
    std::unique_ptr<TouchBarModel> m_touchBar;

    QString m_printText1;
    QString m_printText2;
    QString m_oldMessage;
    QString m_textBeforeRun;
    bool m_settingText = false;
    QUndoStack m_undoStack;

    QTimer m_timerPrintLaunch;
    BackgroundRun *m_run = nullptr;
    std::shared_ptr<PrintComposition::Result> m_runResult;

    PrintDialog m_printDialog;
    FontChooser m_fontChooser;
};
