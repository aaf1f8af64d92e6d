/*
 * Runs the print window: it composes the contacts into one or two columns of text, shows them as
 * pages or as editable text, and prints them. handlePrint() starts a timer, printLaunch() hands
 * contacts and settings to a background run, and progressPrintStop() puts the result into
 * m_printText1 and m_printText2. Pages and print job are both made from these two strings, and
 * hand edits and undo write to them too. The settings face shares the window; changes made there
 * lead to a new composition when it is left. Blocked contacts postpone a composition until they
 * arrive.
 */
#include "export/PrintWindowControllerImpl.h"

#include "core/AppCommands.h"
#include "controls/SSWindow.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "export/BackgroundRun.h"
#include "export/ExportFieldCatalogue.h"
#include "export/PreviewEditCommand.h"
#include "export/PrintFontSetting.h"
#include "export/PrintPagesView.h"
#include "export/PrintPaginator.h"
#include "export/PrintToolBarController.h"
#include "foundation/Defaults.h"
#include "core/ListArea.h"
#include "person/BirthdayBox.h"
#include "controls/SCButtonAction.h"
#include "controls/SCScroller.h"
#include "controls/SCTextViewCP.h"
#include "ui/AlertSheet.h"
#include "ui/NamedImage.h"
#include "ui/Toolbar.h"
#include "ui/TouchBarModel.h"
#include "ui/GeometryText.h"
#include "ui/UiCoordinates.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QFontDialog>
#include <QFrame>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <algorithm>

namespace {

QString L(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// Height kept free under the preview for the Print button, the progress bar and the contact count.
constexpr int bottomRowHeight = 40;
constexpr int scrollerWidth = 15;
constexpr int fieldListHeight = 240;
const QColor redText(220, 0, 0);

// The printer keeps the user's page setup for the rest of the run.
QPrinter &sharedPrinter()
{
    // Created on first use and kept beyond the controller, since a new controller is made for each
    // print command.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// The default for m_printDialog. The choices are written into the printer passed in, so the next
// dialog on the same printer starts from them.
bool runPrintDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// A cancelled dialog gives no value, which lets the caller tell it from choosing the current font
// again.
std::optional<QFont> chooseFont(QWidget *parent, const QFont &current)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, parent, L("print-font"));
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

// The sub mode is part of the key, so the modes keep separate field lists: "printFieldsPers" with
// sub mode 3 gives "printFieldsPers-3".
QString fieldsKey(const char *kind, qint64 subMode)
{
    return QStringLiteral("%1-%2").arg(QString::fromLatin1(kind)).arg(subMode);
}

// One preview column: edited in place, never scrolled by itself (the
// scroll area around both columns scrolls), no undo of its own.
void setUpPreviewView(SCTextViewCP *view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Undo is handled by m_undoStack, which also covers whole compositions; a second history in
    // the view would compete with it.
    view->setUndoRedoEnabled(false);
    view->setAcceptRichText(false);
    // The wrap width is set in arrangePreviewDocument() and does not follow the widget's size, so
    // lines break at the magnified column width.
    view->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // A document margin would take room from the wrap width and move the line breaks.
    view->document()->setDocumentMargin(0);
}

} // namespace

// The two dialogs are held as callables, with the real ones as defaults, so the code that uses
// them does not depend on a particular dialog.
PrintWindowControllerImpl::PrintWindowControllerImpl()
    : OutputWindowController(&ToolBox::setPrintWindow)
    , m_printDialog(runPrintDialog)
    , m_fontChooser(chooseFont)
{
    // The timer repeats until printLaunch() stops it, which is how a request made during a run
    // waits for the run to end.
    m_timerPrintLaunch.setInterval(100);
    connect(&m_timerPrintLaunch, &QTimer::timeout, this, &PrintWindowControllerImpl::printLaunch);
}

PrintWindowControllerImpl::~PrintWindowControllerImpl()
{
    m_timerPrintLaunch.stop();
    // The run goes before the window, because its progress and finish handlers use the views. The
    // pointer is cleared since windowWillClose() tests it.
    delete m_run;
    m_run = nullptr;
    // The views go with the window; they must not reach this object then.
    m_undoStack.clear();
    releaseWindow();
}

QPushButton *PrintWindowControllerImpl::buttonContinue() const
{
    return m_buttonContinue;
}

QTextEdit *PrintWindowControllerImpl::textViewFieldsPers() const
{
    return m_textViewFieldsPers;
}

QTextEdit *PrintWindowControllerImpl::textViewFieldsComp() const
{
    return m_textViewFieldsComp;
}

// Place and size have separate keys, so resetWindowPos() can restore the place and leave the size
// alone.
QString PrintWindowControllerImpl::pointKey() const
{
    return MacBox::placeKey(QStringLiteral("print-window-point"));
}

QString PrintWindowControllerImpl::sizeKey() const
{
    return MacBox::placeKey(QStringLiteral("print-window-size"));
}

// Window --------------------------------------------------------------------------------

void PrintWindowControllerImpl::buildWindow()
{
    // The steps depend on their order: the window holds the toolbar and the views, and the
    // settings, font and field lists loaded further down are written into those views.
    makeWindow(L("Print"));

    auto *toolbar = new Toolbar(QStringLiteral("PrintToolbar"));
    toolbar->setMovable(false);
    toolbar->setAllowsUserCustomization(true);
    m_window->addToolBar(toolbar);
    // The callbacks are given in the order of the Actions members: done, preferences, fonts,
    // editText. The last one asks for the opposite of the present state.
    m_printToolBarController = new PrintToolBarController(
        toolbar,
        {[this] { buttonDonePressed(); }, [this] { buttonPreferencesPressed(); }, [this] { buttonFontPressed(); },
         [this] { setEditingText(!m_editingText); }},
        this);
    m_printToolBarController->setToolBox(m_toolBox);

    auto *content = new QWidget;
    m_window->setCentralWidget(content);
    m_viewNormal = new QWidget(content);
    m_viewSettings = new QWidget(content);
    buildNormalView();
    buildSettingsView();
    m_viewSettings->hide();

    m_run = new BackgroundRun;
    connect(m_run, &BackgroundRun::progressChanged, this, [this](qint64 current, qint64 total) {
        // The bar's minimum is 1, so the total is raised to at least 1 and the value kept between
        // 1 and the total: 0 of 0 shows as 1 of 1.
        m_progressBar->setMaximum(int(std::max<qint64>(1, total)));
        m_progressBar->setValue(int(std::clamp<qint64>(current, 1, std::max<qint64>(1, total))));
    });
    connect(m_run, &BackgroundRun::finished, this, [this](bool cancelled) {
        // The result is copied out and the shared pointer released before the views are filled.
        // Without a result an empty one is used, so the window still leaves its running state.
        const PrintComposition::Result result = m_runResult ? *m_runResult : PrintComposition::Result();
        m_runResult.reset();
        progressPrintStop(result, !cancelled && result.completed);
    });

    m_firstPrint = true;
    // Single mode is reset here, so addPersonObj() has to be called after the window has been
    // built.
    m_isSingleMode = false;
    m_isSettingsMode = false;
    m_manualChanges = false;
    // The settings come first: applyPrintFont() arranges the preview by the number of columns, and
    // fillFieldViews() shows the loaded lists.
    loadSettings();
    applyPrintFont();
    fillFieldViews();
    setPreviewText(m_textMessage1, QString());
    m_oldMessage.clear();

    // Minimum and maximum width are equal, so the user can change only the height.
    m_window->setMinimumSize(normalWidth, 300);
    m_window->setMaximumSize(normalWidth, 10000);
    m_window->resize(normalWidth, 600);
    placeWindow();
    arrangePrint();

    // The first composition is requested at once. If the contacts are blocked, handlePrint() just
    // notes the request and handleBlockedPrint() picks it up later.
    requestContacts();
    handlePrint();
}

void PrintWindowControllerImpl::buildNormalView()
{
    m_scrollMessage = new QScrollArea(m_viewNormal);
    m_scrollMessage->setFrameShape(QFrame::NoFrame);
    // The area's own scroll bars stay hidden; m_scrollerVerticalRight is shown instead and moves
    // the hidden vertical bar.
    m_scrollMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollMessage->setWidgetResizable(false);
    m_previewDocument = new QWidget;
    m_textMessage1 = new SCTextViewCP(m_previewDocument);
    m_textMessage2 = new SCTextViewCP(m_previewDocument);
    m_lineVertical = new QFrame(m_previewDocument);
    m_lineVertical->setFrameShape(QFrame::VLine);
    m_lineVertical->setFrameShadow(QFrame::Plain);
    for (SCTextViewCP *view : {m_textMessage1, m_textMessage2}) {
        setUpPreviewView(view);
        view->setDelegate(this);
        connect(view, &QTextEdit::textChanged, this, [this, view] { previewTextChanged(view); });
        // Whenever a text grows or shrinks, both columns are arranged again, so they keep a common
        // height.
        connect(view->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { arrangePreviewDocument(); });
    }
    // Undo steps are recorded for the left column only; edits to the right one go straight into
    // m_printText2.
    connect(m_textMessage1->document(), &QTextDocument::contentsChange, this,
            &PrintWindowControllerImpl::leftContentsChange);
    m_scrollMessage->setWidget(m_previewDocument);
    m_scrollMessage->hide();

    m_scrollPages = new QScrollArea(m_viewNormal);
    m_scrollPages->setFrameShape(QFrame::NoFrame);
    m_scrollPages->setWidgetResizable(false);
    m_scrollPages->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scrollPages->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollPages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollPages->viewport()->setBackgroundRole(QPalette::Window);
    m_scrollPages->viewport()->setAutoFillBackground(true);
    // Made without a parent, as the scroll area takes ownership in setWidget().
    m_pagesView = new PrintPagesView;
    m_scrollPages->setWidget(m_pagesView);
    m_viewNormal->setAutoFillBackground(true);
    QPalette palette = m_viewNormal->palette();
    palette.setColor(QPalette::Window, m_toolBox && m_toolBox->darkMode() ? m_toolBox->backgroundDarkLight()
                                                                          : QColor::fromRgbF(0.9255, 0.9255, 0.9255));
    m_viewNormal->setPalette(palette);

    m_scrollerVerticalRight = new SCScroller(QRectF(), m_viewNormal);
    connect(m_scrollerVerticalRight, &SCScroller::scrollerAction, this, [this] { scrollerAction(); });
    // Scrolling that does not come from the scroller, such as the wheel or a moving text cursor,
    // is carried back to it here.
    connect(m_scrollMessage->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { refreshScroller(); });

    m_labelContacts = new QLabel(m_viewNormal);
    m_labelContacts->hide();
    m_buttonContinue = new SCButtonAction(QRectF(0, 0, 50, 32), m_viewNormal);
    m_buttonContinue->setText(L("Print"));
    m_buttonContinue->sizeToFit();
    // The translated title sets the width, but the button is at least 90 pixels wide.
    m_buttonContinue->resize(std::max(90, m_buttonContinue->width()), SCButtonAction::fixedHeight);
    connect(m_buttonContinue, &QPushButton::clicked, this, [this] { buttonPrintPressed(); });
    m_progressBar = new QProgressBar(m_viewNormal);
    m_progressBar->setMinimum(1);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
}

void PrintWindowControllerImpl::buildSettingsView()
{
    // Label and combo box are passed by reference to the member pointers, which are filled here.
    // The tag stored with an item is what the change handler receives, not the index.
    auto popup = [this](QLabel *&label, const QString &caption, QComboBox *&combo,
                        const QList<QPair<QString, qint64>> &items, void (PrintWindowControllerImpl::*changed)(qint64)) {
        label = new QLabel(caption + QLatin1Char(':'), m_viewSettings);
        combo = new QComboBox(m_viewSettings);
        for (const auto &item : items)
            combo->addItem(item.first, item.second);
        // The activated signal comes from a choice by the user, so setting the current index in
        // settingsMode() does not count as a changed setting.
        connect(combo, &QComboBox::activated, this, [this, combo, changed](int index) {
            (this->*changed)(combo->itemData(index).toLongLong());
        });
    };
    // Tags of formats and columns run from 1 without gaps, because settingsMode() takes tag minus
    // 1 as the index.
    popup(m_labelFormat, L("export-output"), m_popUpFormat, {{"A", 1}, {"B", 2}, {"C", 3}},
          &PrintWindowControllerImpl::popUpFormatChanged);
    popup(m_labelColumns, L("print-columns"), m_popUpColumns, {{"1", 1}, {"2", 2}},
          &PrintWindowControllerImpl::popUpColumnsChanged);
    // Delimiter tags start at 0, so here the tag itself is the index; the first entry is blank.
    popup(m_labelDelimiter, L("print-delimiter"), m_popUpDelimiter,
          {{QString(), 0}, {QString(QChar(0x2013)), 1}, {"*", 2}, {"+", 3}, {".", 4}},
          &PrintWindowControllerImpl::popUpDelimiterChanged);

    auto list = [this](QLabel *&label, QTextEdit *&view, SCButtonAction *&button, bool company) {
        label = new QLabel(m_viewSettings);
        view = new QTextEdit(m_viewSettings);
        view->setReadOnly(true);
        button = new SCButtonAction(QRectF(0, 0, 50, 32), m_viewSettings);
        button->setText(L("Edit") + QStringLiteral("..."));
        button->sizeToFit();
        // The edit buttons stay hidden until settingsMode() shows them.
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, company] { openFieldList(company); });
    };
    list(m_labelFieldsPers, m_textViewFieldsPers, m_buttonFieldsPersEdit, false);
    list(m_labelFieldsComp, m_textViewFieldsComp, m_buttonFieldsCompEdit, true);

    m_buttonFont = new SCButtonAction(QRectF(0, 0, 50, 32), m_viewSettings);
    m_buttonFont->setText(L("print-font") + QChar(0x2026));
    m_buttonFont->sizeToFit();
    connect(m_buttonFont, &QPushButton::clicked, this, [this] { buttonFontPressed(); });
    m_labelFont = new QLabel(m_viewSettings);
}

void PrintWindowControllerImpl::loadSettings()
{
    // A stored number outside the range is replaced by the fallback: a printColumns of 5 becomes
    // 1. The handlers and popups can then rely on valid tags.
    auto setting = [](const char *key, qint64 lowest, qint64 highest, qint64 fallback) {
        const qint64 value = Defaults::integer(QString::fromLatin1(key));
        return value >= lowest && value <= highest ? value : fallback;
    };
    m_printFormat = setting("printFormat", 1, 3, 1);
    m_printColumns = setting("printColumns", 1, 2, 1);
    m_printDelimiter = setting("printDelimiter", 0, 4, 0);
    // Defaults are shown, not written, until the user edits a list.
    m_printFieldsPers = Defaults::string(fieldsKey("printFieldsPers", m_parmSubMode));
    if (m_printFieldsPers.isEmpty() && m_toolBox)
        m_printFieldsPers = m_toolBox->exportFieldCatalogue().allPrintFieldsPers(false);
    m_printFieldsComp = Defaults::string(fieldsKey("printFieldsComp", m_parmSubMode));
    if (m_printFieldsComp.isEmpty() && m_toolBox)
        m_printFieldsComp = m_toolBox->exportFieldCatalogue().allPrintFieldsComp(false);
}

void PrintWindowControllerImpl::placeWindow()
{
    if (!m_toolBox)
        return;
    if (!m_toolBox->restoreWindowPlace(m_window.get(), pointKey(), sizeKey())) {
        // The designed place, stored as such; where it does not fit the
        // window is shown moved onto the screen, which is not the user's own
        // place and so not stored.
        const QPointF origin = m_toolBox->positionForSize(UiCoordinates::frameSize(m_window.get()), QPointF(60, 85));
        UiCoordinates::setFrameOrigin(m_window.get(), origin);
        Defaults::setString(pointKey(), GeometryText::stringFromPoint(QPointF(60, 85)));
    }
    keepOnScreen();
}

void PrintWindowControllerImpl::keepOnScreen()
{
    // Also smaller screens than the designed 810-point window: the print
    // view may be lower than designed, the settings view may not.
    WindowPlacement::keepOnScreen(m_window.get(), !m_isSettingsMode);
}

// Tells a place that results from fitting the window to the screen from one the user chose;
// windowDidMove() does not store the former.
bool PrintWindowControllerImpl::isFittedPlace() const
{
    return WindowPlacement::standsClamped(m_window.get());
}

void PrintWindowControllerImpl::showWindow()
{
    showOutputWindow();
    // The window manager adds its frame only now; the whole frame must fit.
    QPointer<PrintWindowControllerImpl> self(this);
    // The call runs after control has returned to the event loop. By then the controller may be
    // gone or the window closed, so both are tested again.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_window && self->m_window->isVisible())
            self->keepOnScreen();
    });
}

// False means there is no tool box or no window. When no place is stored, the present one is
// offered to windowDidMove(), which stores it under its own conditions.
bool PrintWindowControllerImpl::resetWindowPos()
{
    if (!m_toolBox || !m_window)
        return false;
    if (!m_toolBox->restoreWindowPlace(m_window.get(), pointKey()))
        windowDidMove();
    return true;
}

void PrintWindowControllerImpl::windowDidMove()
{
    // Moves of a hidden window, in the settings face or caused by fitting to the screen are not
    // stored, as they do not show where the user wants the print view.
    if (m_toolBox && m_window && m_window->isVisible() && !m_isSettingsMode && !isFittedPlace()) {
        m_toolBox->storeWindowPlace(m_window.get(), pointKey());
        Defaults::synchronize();
    }
}

void PrintWindowControllerImpl::windowDidResize()
{
    // A resize can arrive while the window is still being built and has no views to arrange.
    if (!m_window || !m_viewNormal)
        return;
    // The settings face has a size of its own for the time being; storing it would overwrite the
    // size of the print view.
    if (m_isSettingsMode) {
        arrangeSettings();
        return;
    }
    // The place and size keepOnScreen() chose are left out by the store.
    if (m_toolBox && m_window->isVisible()) {
        m_toolBox->storeWindowPlace(m_window.get(), pointKey(), sizeKey());
        Defaults::synchronize();
    }
    arrangePrint();
}

void PrintWindowControllerImpl::windowWillClose()
{
    // A composition that was requested but not yet launched must not start once the window is
    // closed; one already running is told to cancel.
    m_timerPrintLaunch.stop();
    if (m_run)
        m_run->cancel();
    closeFilterWindow();
}

// Layout --------------------------------------------------------------------------------

void PrintWindowControllerImpl::arrangePrint()
{
    QWidget *content = m_window->centralWidget();
    const int width = content->width();
    const int height = content->height();
    m_viewNormal->setGeometry(0, 0, width, height);
    m_viewSettings->setGeometry(0, 0, width, height);
    // The preview takes what the bottom row leaves, and no negative height in a very low window.
    const int previewHeight = std::max(0, height - bottomRowHeight);
    // The text area ends 17 pixels before the right edge to leave room for the scroller. The pages
    // area uses the full width, as it has a scroll bar of its own.
    m_scrollMessage->setGeometry(0, 0, width - scrollerWidth - 2, previewHeight);
    m_scrollPages->setGeometry(0, 0, width, previewHeight);
    // The sheets as large as the magnified preview, or as the room allows.
    const double paperWidth = std::max(1.0, m_pagesView->paperRect().width());
    // The sheet's room is the width without the scroll bar, a gap on either side and 4 spare
    // pixels.
    const int room =
        width - m_scrollPages->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2 * PrintPagesView::gap - 4;
    // A room of 714 pixels for paper 595 points wide gives a scale of 1.2. Below 0.5 the sheet
    // stops shrinking and the area scrolls sideways.
    m_pagesView->setScale(std::clamp(room / paperWidth, 0.5, magnification));
    m_scrollerVerticalRight->setFrame(QRectF(width - 2 - scrollerWidth, 0, scrollerWidth, previewHeight));

    const int buttonY = height - 8 - SCButtonAction::fixedHeight;
    // In Arabic the row is mirrored: the button stands on the left and the count on the right.
    const int buttonX = isArabic() ? 10 : width - 10 - m_buttonContinue->width();
    m_buttonContinue->move(buttonX, buttonY);
    if (isArabic()) {
        // With a button 90 pixels wide the bar starts at 110 and ends 20 pixels before the right
        // edge.
        m_progressBar->setGeometry(buttonX + m_buttonContinue->width() + 10, buttonY + 1,
                                   width - m_buttonContinue->width() - 40, 20);
        m_labelContacts->setGeometry(width - 320, buttonY, 300, 22);
        m_labelContacts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        // The bar runs from 22 to 10 pixels before the button. It lies over the contact count, so
        // the count is hidden during a run.
        m_progressBar->setGeometry(22, buttonY + 1, buttonX - 32, 20);
        m_labelContacts->setGeometry(20, buttonY, 300, 22);
    }
    arrangePreviewDocument();
}

void PrintWindowControllerImpl::arrangePreviewDocument()
{
    if (!m_previewDocument)
        return;
    const bool two = m_printColumns == 2;
    const int columnWidth = int(PrintComposition::columnWidth(m_printColumns) * magnification);
    // The wrap width has to be set before the heights are read, because it decides how many lines
    // the texts take.
    m_textMessage1->setLineWrapColumnOrWidth(columnWidth);
    m_textMessage2->setLineWrapColumnOrWidth(columnWidth);
    // Rounded up with 4 pixels to spare, so the last line is not cut and the view has no need to
    // scroll by itself.
    const int leftHeight = int(std::ceil(m_textMessage1->document()->size().height())) + 4;
    const int rightHeight = two ? int(std::ceil(m_textMessage2->document()->size().height())) + 4 : 0;
    // Both columns get the greater height, and at least that of the visible area, so a click below
    // a short text still lands in its view.
    const int height = std::max({leftHeight, rightHeight, m_scrollMessage->viewport()->height()});
    m_textMessage1->setGeometry(0, 0, columnWidth, height);
    m_textMessage2->setGeometry(columnWidth + 1, 0, columnWidth, height);
    m_textMessage2->setVisible(two);
    // The line stands between the columns, a point short of either end.
    m_lineVertical->setGeometry(columnWidth, 1, 1, std::max(0, height - 2));
    m_lineVertical->setVisible(two);
    // The extra pixel is the dividing line: two columns of 396 pixels make a document 793 wide.
    m_previewDocument->resize(two ? 2 * columnWidth + 1 : columnWidth, height);
    // The content height may have changed, and the scroller's knob depends on it.
    refreshScroller();
}

void PrintWindowControllerImpl::arrangeSettings()
{
    const bool arabic = isArabic();
    const int width = m_viewSettings->width();
    // Places one label and its popup; in Arabic both are measured from the right edge, with the
    // label outermost.
    auto row = [&](QLabel *label, QComboBox *combo, int y) {
        if (arabic) {
            combo->setGeometry(width - 330, y, 120, 24);
            label->setGeometry(width - 200, y + 2, 180, 20);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else {
            label->setGeometry(20, y + 2, 150, 20);
            combo->setGeometry(180, y, 120, 24);
        }
    };
    row(m_labelFormat, m_popUpFormat, 14);
    row(m_labelColumns, m_popUpColumns, 44);
    row(m_labelDelimiter, m_popUpDelimiter, 74);

    // The 60 pixels are three gaps of 20, left, between and right. A width of 800 gives lists of
    // 370 pixels starting at 20 and 410.
    const int listWidth = (width - 60) / 2;
    const int listsTop = 126;
    const int persX = arabic ? 40 + listWidth : 20;
    const int compX = arabic ? 20 : 40 + listWidth;
    m_labelFieldsPers->setGeometry(persX, listsTop - 22, listWidth, 20);
    m_textViewFieldsPers->setGeometry(persX, listsTop, listWidth, fieldListHeight);
    m_buttonFieldsPersEdit->move(persX, listsTop + fieldListHeight + 6);
    m_labelFieldsComp->setGeometry(compX, listsTop - 22, listWidth, 20);
    m_textViewFieldsComp->setGeometry(compX, listsTop, listWidth, fieldListHeight);
    m_buttonFieldsCompEdit->move(compX, listsTop + fieldListHeight + 6);

    const int fontX = arabic ? 20 : 330;
    m_buttonFont->move(fontX, 14);
    // The sample label carries the print font itself, so its height follows that font, with 20
    // pixels as the least.
    const int sampleHeight = int(std::ceil(QFontMetricsF(m_labelFont->font()).height() * magnification));
    m_labelFont->setGeometry(fontX, 44, std::max(0, width - fontX - 20), std::max(20, sampleHeight));
}

// Fonts and field lists ------------------------------------------------------------------

void PrintWindowControllerImpl::applyPrintFont()
{
    // The font is read back from the setting, so a new font must be stored before this is called,
    // as changeFont() does.
    m_printFont = PrintFontSetting::load();
    // The preview shows the print layout magnified: its text is 1.5 times the
    // print font in points, measured in screen pixels.
    QFont preview = m_printFont;
    const double dpi = m_window && m_window->screen() ? m_window->screen()->logicalDotsPerInchY() : 96.0;
    // A 10-point font at 96 dots per inch becomes 10 * 1.5 * 72 / 96 = 11.25 points, which is 15
    // pixels high. The screen's resolution thus cancels out and the text matches the column width
    // in pixels.
    preview.setPointSizeF(m_printFont.pointSizeF() * magnification * 72.0 / dpi);
    m_textMessage1->setFont(preview);
    m_textMessage2->setFont(preview);
    m_textMessage1->document()->setDefaultFont(preview);
    m_textMessage2->document()->setDefaultFont(preview);
    m_labelFont->setFont(m_printFont);
    m_labelFont->setText(PrintFontSetting::description(m_printFont));
    arrangePreviewDocument();
}

void PrintWindowControllerImpl::fillFieldViews()
{
    fillFieldView(m_textViewFieldsPers, m_labelFieldsPers, m_printFieldsPers, false);
    fillFieldView(m_textViewFieldsComp, m_labelFieldsComp, m_printFieldsComp, true);
}

void PrintWindowControllerImpl::fillFieldView(QTextEdit *view, QLabel *label, const QString &fields, bool company)
{
    // Empty parts are dropped, so an empty string gives no keys rather than one empty key; the
    // message and the red colour rely on this.
    const QStringList keys = fields.split(ExportFieldCatalogue::listSeparator, Qt::SkipEmptyParts);
    QStringList names;
    for (const QString &key : keys)
        names.append(ExportFieldCatalogue::exportFieldName(key));
    view->clear();
    view->setPlainText(keys.isEmpty() ? L("mailing-none") : names.join(QLatin1Char('\n')));
    QPalette palette = view->palette();
    // The normal colour comes from the style's standard palette, since the view's own palette may
    // still hold the red of an earlier empty list.
    palette.setColor(QPalette::Text, keys.isEmpty() ? redText : view->style()->standardPalette().color(QPalette::Text));
    view->setPalette(palette);
    QString caption = L("export-fields");
    if (company)
        caption += QStringLiteral(", ") + L("company");
    label->setText(keys.isEmpty() ? caption + QLatin1Char(':') : caption + QStringLiteral(": (%1)").arg(keys.size()));
}

void PrintWindowControllerImpl::openFieldList(bool company)
{
    // The answer in controlBackWithValue() does not say which list it belongs to, so the choice is
    // kept here until it comes.
    m_isFieldsCompany = company;
    if (AppCommands *commands = m_toolBox ? m_toolBox->appCommands() : nullptr)
        commands->openFilterForContactFields(
            QVariantList{company ? m_printFieldsComp : m_printFieldsPers, qint64(company ? 13 : 12)});
}

void PrintWindowControllerImpl::buttonFieldsPersEditPressed()
{
    openFieldList(false);
}

void PrintWindowControllerImpl::buttonFieldsCompEditPressed()
{
    openFieldList(true);
}

void PrintWindowControllerImpl::controlBackWithValue(const QString &word, const QString &value)
{
    if (word != QLatin1String("fieldsChanged"))
        return;
    // The chosen fields go to the list that openFieldList() was last called for, both in memory
    // and under the key of the present sub mode.
    if (m_isFieldsCompany) {
        m_printFieldsComp = value;
        Defaults::setString(fieldsKey("printFieldsComp", m_parmSubMode), value);
    } else {
        m_printFieldsPers = value;
        Defaults::setString(fieldsKey("printFieldsPers", m_parmSubMode), value);
    }
    Defaults::synchronize();
    fillFieldViews();
    m_textViewFieldsPers->verticalScrollBar()->setValue(0);
    m_textViewFieldsComp->verticalScrollBar()->setValue(0);
    m_settingsChanged = true;
    // An emptied list disables Print, and a refilled one can enable it again.
    handleContinueEnabled();
}

void PrintWindowControllerImpl::buttonFontPressed()
{
    const std::optional<QFont> chosen = m_fontChooser(m_window.get(), m_printFont);
    if (chosen)
        changeFont(*chosen);
}

void PrintWindowControllerImpl::changeFont(const QFont &font)
{
    // Stored first, because applyPrintFont() loads the font from the setting.
    PrintFontSetting::store(font);
    m_settingsChanged = true;
    applyPrintFont();
    // In the settings face the new composition waits until the face is left; settingsMode() starts
    // it because m_settingsChanged is set.
    if (!m_isSettingsMode)
        handlePrint();
}

void PrintWindowControllerImpl::popUpFormatChanged(qint64 tag)
{
    m_printFormat = tag;
    Defaults::setInteger(QStringLiteral("printFormat"), tag);
    Defaults::synchronize();
    // The format affects the composed text, not the layout of the window, so nothing is redrawn
    // until the settings are left.
    m_settingsChanged = true;
}

void PrintWindowControllerImpl::popUpColumnsChanged(qint64 tag)
{
    m_printColumns = tag;
    Defaults::setInteger(QStringLiteral("printColumns"), tag);
    Defaults::synchronize();
    m_settingsChanged = true;
    // The column width and the second column depend on this number, so the views are arranged now;
    // the text itself is composed again later.
    arrangePrint();
}

void PrintWindowControllerImpl::popUpDelimiterChanged(qint64 tag)
{
    m_printDelimiter = tag;
    Defaults::setInteger(QStringLiteral("printDelimiter"), tag);
    Defaults::synchronize();
    m_settingsChanged = true;
}

// Faces ---------------------------------------------------------------------------------

void PrintWindowControllerImpl::buttonPreferencesPressed()
{
    // Settings stay closed during a composition, which would otherwise finish and show its preview
    // behind them.
    if (m_isExecutingThread)
        return;
    // The question is asked only when there are hand edits to lose and the user has not switched
    // it off.
    if (!m_manualChanges || Defaults::integer(QStringLiteral("tutorial14session")) != 1) {
        settingsMode(true);
        return;
    }
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = L("print-changes");
    content.buttons = {L("OK"), GlobalLoc::text(QStringLiteral("Cancel")), GlobalLoc::text(QStringLiteral("tutorial-know"))};
    content.escapeButton = 1;
    QPointer<PrintWindowControllerImpl> self(this);
    // Button 0 goes on, 1 cancels, and 2 goes on and switches the question off for later. The
    // sheet may outlive the controller, hence the guarded pointer.
    AlertSheet::beginSheetModalForWindow(m_window.get(), content, [self](int button) {
        if (!self || button == 1)
            return;
        if (button == 2) {
            Defaults::setInteger(QStringLiteral("tutorial14session"), 0);
            Defaults::synchronize();
        }
        self->m_manualChanges = false;
        self->settingsMode(true);
    });
}

void PrintWindowControllerImpl::buttonDonePressed()
{
    closeFilterWindow();
    settingsMode(false);
}

void PrintWindowControllerImpl::settingsMode(bool settings)
{
    // A repeated call must stop here: entering the settings twice would replace the remembered
    // window size with that of the settings face.
    if (settings == m_isSettingsMode)
        return;
    m_isSettingsMode = settings;
    if (settings) {
        // Taken before the limits below change, as they can resize the window.
        m_oldWindowSize = m_window->size();
        m_viewNormal->hide();
        m_viewSettings->show();
        m_scrollerVerticalRight->hide();
        const int width = std::max(m_window->width(), settingsMinWidth);
        const int height = settingsHeight + m_printToolBarController->toolbar()->sizeHint().height();
        // Minimum and maximum height are the same, so the settings face cannot be made higher or
        // lower.
        m_window->setMinimumSize(settingsMinWidth, height);
        m_window->setMaximumSize(width, height);
        m_window->resize(width, height);
        applyPrintFont();
        // Changes count from here on; one made earlier in the print view has already asked for its
        // own composition.
        m_settingsChanged = false;
        m_window->setWindowTitle(QStringLiteral("%1 (%2)").arg(L("settings-title"), L("Print")));
        m_popUpFormat->setCurrentIndex(int(m_printFormat - 1));
        m_popUpColumns->setCurrentIndex(int(m_printColumns - 1));
        m_popUpDelimiter->setCurrentIndex(int(m_printDelimiter));
        m_viewSettings->setGeometry(m_window->centralWidget()->rect());
        arrangeSettings();
        fillFieldViews();
        m_buttonFieldsPersEdit->show();
        m_buttonFieldsCompEdit->show();
        m_labelFont->setText(PrintFontSetting::description(m_printFont));
        m_printToolBarController->switchToPreferences(true);
        // The toolbar can be customised, so the Done button may not exist.
        if (SCButtonAction *done = m_printToolBarController->buttonDone()) {
            done->setDefault(true);
            done->setFocus();
        }
    } else {
        m_buttonFieldsPersEdit->hide();
        m_buttonFieldsCompEdit->hide();
        // The window gets back exactly the size it had.
        m_window->setMinimumSize(normalWidth, 300);
        m_window->setMaximumSize(normalWidth, 10000);
        // The limits are widened first, otherwise they would hold back the return to the old size.
        m_window->resize(m_oldWindowSize);
        m_viewSettings->hide();
        m_viewNormal->show();
        m_window->setWindowTitle(L("Print"));
        arrangePrint();
        // Without a change the present text stays, hand edits included. After a change the old
        // preview is hidden while the new composition is on its way.
        if (m_settingsChanged) {
            showPreview(false);
            handlePrint();
        }
        m_printToolBarController->switchToPreferences(false);
        focusOnPrint();
    }
    // The touch bar differs between the faces; dropping it makes touchBar() build the right one at
    // the next request.
    m_touchBar.reset();
}

void PrintWindowControllerImpl::cancel()
{
    // The first cancel in the print view moves the focus to Print, and the next one closes the
    // window. It closes at once in the settings face or when Print is disabled.
    if (!m_isSettingsMode && m_buttonContinue->isEnabled() && !m_buttonContinue->hasFocus()) {
        focusOnPrint();
        return;
    }
    close();
}

void PrintWindowControllerImpl::focusOnPrint()
{
    m_buttonContinue->setDefault(true);
    if (m_window && m_buttonContinue->isEnabled())
        m_window->makeFirstResponder(m_buttonContinue);
    m_touchBar.reset();
}

void PrintWindowControllerImpl::textViewBecameFirstResponder()
{
    // Print loses its role as default button while a preview text is being edited; focusOnPrint()
    // gives it back.
    m_buttonContinue->setDefault(false);
    m_touchBar.reset();
}

const TouchBarModel &PrintWindowControllerImpl::touchBar()
{
    // Built on demand and kept until a change of state resets it, so the returned reference must
    // not be held across such a change.
    if (m_touchBar)
        return *m_touchBar;
    m_touchBar = std::make_unique<TouchBarModel>();
    m_touchBar->setDefaultItemIdentifiers({QStringLiteral("printTbScroll"), TouchBarModel::flexibleSpaceItem});
    QList<TouchBarModel::Button> buttons;
    auto add = [&](const char *identifier, const QString &title, const QString &image, std::function<void()> action) {
        TouchBarModel::Button button;
        button.identifier = QString::fromLatin1(identifier);
        button.title = title;
        button.imageName = image;
        // A button without a title is 32 wide for its image; otherwise the title's width plus 20
        // is used.
        button.naturalWidth = title.isEmpty() ? 32 : QFontMetricsF(m_window->font()).horizontalAdvance(title) + 20;
        button.action = std::move(action);
        buttons.append(button);
    };
    if (m_isSettingsMode) {
        add("printTbFieldsPers", L("export-fields"), QString(), [this] { buttonFieldsPersEditPressed(); });
        add("printTbFieldsComp", L("export-fields") + QStringLiteral(", ") + L("company"), QString(),
            [this] { buttonFieldsCompEditPressed(); });
        add("printTbDone", L("Done"), QString(), [this] { buttonDonePressed(); });
    } else {
        add("printTbPrint", L("Print"), QString(), [this] { buttonPrintPressed(); });
        add("printTbSettings", QString(), QStringLiteral("settingsTB"), [this] { buttonPreferencesPressed(); });
    }
    m_touchBar->setStrip(buttons, 8);
    return *m_touchBar;
}

// Contacts and blocking ------------------------------------------------------------------

void PrintWindowControllerImpl::addPersonObj(const PersonObj &personObj)
{
    m_arrayPersonObjects = QList<PersonObj>{personObj};
    // Single mode makes the window deaf to handleBlockedPrint() and lets printLaunch() go ahead
    // without waiting for the list.
    m_isSingleMode = true;
    m_isBlocked = false;
    showCount();
    handleContinueEnabled();
}

void PrintWindowControllerImpl::handleBlockedPrint(const QString &blocked)
{
    if (m_isSingleMode)
        return;
    // The text "1" blocks: the run is cancelled and the contacts are dropped, as they belong to a
    // list being rebuilt. Any other text lifts the block.
    if (blocked == QLatin1String("1")) {
        m_isBlocked = true;
        if (m_run)
            m_run->cancel();
        m_arrayPersonObjects.reset();
        m_labelContacts->clear();
    } else {
        m_isBlocked = false;
        // The contacts are asked for only if none are held; they are taken in by
        // personObjectsToPrint().
        if (!m_arrayPersonObjects) {
            if (ListArea *area = m_toolBox ? m_toolBox->listArea() : nullptr)
                area->arrayPersonObjectsForExport();
            showCount();
        }
        // A window opened while the list was being rebuilt composes as soon
        // as the contacts have come.
        if (m_printWaitsForContacts && m_arrayPersonObjects) {
            // Cleared before the new request, so one waiting composition is started once.
            m_printWaitsForContacts = false;
            handlePrint();
        }
    }
    handleContinueEnabled();
}

void PrintWindowControllerImpl::personObjectsToPrint(const QList<PersonObj> &persons)
{
    // An empty list counts as having arrived, unlike an unset one: the composition may run on it,
    // while Print stays disabled.
    m_arrayPersonObjects = persons;
}

void PrintWindowControllerImpl::showCount()
{
    if (!m_arrayPersonObjects || !m_toolBox)
        return;
    const qint64 count = m_arrayPersonObjects->size();
    m_labelContacts->setText(QStringLiteral("%1 %2").arg(count).arg(m_toolBox->textContact(count)));
}

void PrintWindowControllerImpl::handleContinueEnabled()
{
    // Print needs fields in both lists, at least one contact and no run under way. Whatever
    // changes one of these has to call this method again.
    const bool enabled = !m_printFieldsPers.isEmpty() && !m_printFieldsComp.isEmpty() && m_arrayPersonObjects
                         && !m_arrayPersonObjects->isEmpty() && !m_isExecutingThread;
    m_buttonContinue->setEnabled(enabled);
    m_touchBar.reset();
}

// Preview faces ---------------------------------------------------------------------------

void PrintWindowControllerImpl::showPreview(bool shown)
{
    // Remembered so that setEditingText() can switch between pages and text without bringing up a
    // preview that is hidden for a run.
    m_previewShown = shown;
    m_scrollMessage->setVisible(shown && m_editingText);
    m_scrollPages->setVisible(shown && !m_editingText);
    refreshScroller();
}

void PrintWindowControllerImpl::refreshPages()
{
    // The pages are built from the stored strings, not from the text views, so those strings must
    // be up to date before this call.
    m_pagesView->setContent(m_printFont, m_printColumns, m_printText1, m_printText2, sharedPrinter().pageLayout());
    // New paper may have another width, and the scale of the sheets depends on it.
    arrangePrint();
}

void PrintWindowControllerImpl::setEditingText(bool editing)
{
    if (editing == m_editingText)
        return;
    m_editingText = editing;
    // The pages show what the hand edits made of the text.
    if (!editing)
        refreshPages();
    // Called with the present state, this shows nothing new but exchanges the two areas if the
    // preview is visible.
    showPreview(m_previewShown);
    m_printToolBarController->setEditingText(editing);
    if (editing && m_previewShown)
        m_textMessage1->setFocus();
    else
        focusOnPrint();
}

// Preview scroll bar -----------------------------------------------------------------------

void PrintWindowControllerImpl::refreshScroller()
{
    // The text views are connected before the scroller is made, so this can be reached without
    // one.
    if (!m_scrollerVerticalRight)
        return;
    const double content = m_previewDocument->height();
    const double visible = m_scrollMessage->viewport()->height();
    const double offset = m_scrollMessage->verticalScrollBar()->value();
    m_scrollerVerticalRight->follow(content, visible, offset);
    // The scroller belongs to the text area alone. isHidden() reports the area's own state,
    // whether or not its parent is visible.
    if (m_isSettingsMode || m_scrollMessage->isHidden())
        m_scrollerVerticalRight->hide();
}

void PrintWindowControllerImpl::scrollerAction()
{
    const double content = m_previewDocument->height();
    const double visible = m_scrollMessage->viewport()->height();
    const double offset = m_scrollMessage->verticalScrollBar()->value();
    const std::optional<double> target =
        SCScroller::offsetForPart(m_scrollerVerticalRight->hitPart(), m_scrollerVerticalRight->doubleValue(), content,
                                  visible, offset);
    // No target means that the part hit does not scroll.
    if (target)
        m_scrollMessage->verticalScrollBar()->setValue(int(std::lround(*target)));
    refreshScroller();
}

// Hand edits and undo ------------------------------------------------------------------------

void PrintWindowControllerImpl::setPreviewText(SCTextViewCP *view, const QString &text)
{
    // The flag keeps a text set by the program from being taken for a hand edit: both change
    // handlers return while it is up.
    m_settingText = true;
    view->setPlainText(text);
    m_settingText = false;
    arrangePreviewDocument();
}

void PrintWindowControllerImpl::leftContentsChange(int position, int charsRemoved, int charsAdded)
{
    if (m_settingText)
        return;
    // This signal comes before textChanged, so m_oldMessage still holds the text from before the
    // edit and can serve as the step's starting point.
    const QString now = m_textMessage1->toPlainText();
    bool typedWithinWord = false;
    // Only a single typed character can join the running step; pasting several characters or
    // deleting begins a new one.
    if (charsAdded == 1 && charsRemoved <= 1 && position >= 0 && position < now.size()) {
        const QChar typed = now.at(position);
        // A word begins where a non-space follows a space. After "ab ", typing "c" starts a new
        // step, and the "d" after it joins that step.
        const bool newWord = position >= 2 && position - 1 < m_oldMessage.size()
                             && m_oldMessage.at(position - 1) == QLatin1Char(' ') && typed != QLatin1Char(' ');
        typedWithinWord = !newWord;
    }
    // An edit after an undo always starts a new step, so redo never brings
    // back text over it.
    if (typedWithinWord && m_undoStack.index() == m_undoStack.count())
        return;
    // Typing that joined the newest step is not yet in it, so the step is given its final text
    // before the next is pushed. The cast holds because this class pushes no other kind of command
    // here.
    if (m_undoStack.count() > 0 && m_undoStack.index() == m_undoStack.count())
        static_cast<PreviewEditCommand *>(const_cast<QUndoCommand *>(m_undoStack.command(m_undoStack.index() - 1)))
            ->setAfter(m_oldMessage);
    // Pushing also discards the steps that could still have been redone.
    m_undoStack.push(new PreviewEditCommand(m_oldMessage, now, [this](const QString &text) { doUndo(text); }));
}

void PrintWindowControllerImpl::previewTextChanged(SCTextViewCP *view)
{
    if (m_settingText)
        return;
    // Only the left text is tracked for undo, so only it updates m_oldMessage.
    if (view == m_textMessage1) {
        m_oldMessage = m_textMessage1->toPlainText();
        m_printText1 = m_oldMessage;
    } else {
        m_printText2 = m_textMessage2->toPlainText();
    }
    // Makes buttonPreferencesPressed() ask before the edits are put at risk.
    m_manualChanges = true;
    arrangePreviewDocument();
}

void PrintWindowControllerImpl::doUndo(const QString &text)
{
    // setPreviewText() silences the change handlers, so the stored text, the old text and the edit
    // mark are set here by hand.
    setPreviewText(m_textMessage1, text);
    m_printText1 = text;
    m_oldMessage = text;
    m_manualChanges = true;
    refreshScroller();
}

void PrintWindowControllerImpl::undo(QWidget *)
{
    // This also ensures that index() - 1 below is a valid position.
    if (!m_undoStack.canUndo())
        return;
    // The newest step takes the text as it is now, so that redo restores
    // the newest edit.
    if (m_undoStack.index() == m_undoStack.count())
        static_cast<PreviewEditCommand *>(const_cast<QUndoCommand *>(m_undoStack.command(m_undoStack.index() - 1)))
            ->setAfter(m_textMessage1->toPlainText());
    m_undoStack.undo();
}

void PrintWindowControllerImpl::redo(QWidget *)
{
    if (m_undoStack.canRedo())
        m_undoStack.redo();
    refreshScroller();
}

// Composition ------------------------------------------------------------------------------

void PrintWindowControllerImpl::handlePrint()
{
    // Several requests in quick succession fall into one pending launch.
    if (m_timerPrintLaunch.isActive())
        return;
    // A single person does not come from the list, so a block does not hold it up.
    if (m_isBlocked && !m_isSingleMode) {
        m_printWaitsForContacts = true;
        return;
    }
    m_timerPrintLaunch.start();
}

void PrintWindowControllerImpl::printLaunch()
{
    // The timer is left running here, so the request is tried again every 100 milliseconds and
    // served with the latest settings once the run has ended.
    if (m_isExecutingThread)
        return;
    m_timerPrintLaunch.stop();
    // The list may have started a rebuild since the request: the window
    // composes once its contacts have come.
    if (!m_isSingleMode && (m_isBlocked || !m_arrayPersonObjects)) {
        m_printWaitsForContacts = true;
        return;
    }
    // Set before progressPrintStart(), whose call to handleContinueEnabled() reads it to disable
    // Print.
    m_isExecutingThread = true;
    progressPrintStart();
    // The run and the controller share ownership of the result, so it stays valid whichever lets
    // go first.
    auto result = std::make_shared<PrintComposition::Result>();
    m_runResult = result;
    // Contacts, settings and the store pointer are captured by value here, so the work does not
    // read members that may change meanwhile.
    m_run->start([persons = m_arrayPersonObjects.value_or(QList<PersonObj>()), settings = compositionSettings(),
                  store = m_toolBox ? m_toolBox->cnContactStore() : nullptr, result](RunProgress &progress) {
        *result = PrintComposition::compose(persons, settings, store, progress);
    });
}

PrintComposition::Settings PrintWindowControllerImpl::compositionSettings() const
{
    PrintComposition::Settings settings;
    settings.lines.format = m_printFormat;
    settings.lines.fieldsPerson = m_printFieldsPers.split(ExportFieldCatalogue::listSeparator, Qt::SkipEmptyParts);
    settings.lines.fieldsCompany = m_printFieldsComp.split(ExportFieldCatalogue::listSeparator, Qt::SkipEmptyParts);
    // Outside mailing mode the type is 0, whatever type the tool box holds.
    settings.lines.mailingType = m_toolBox && m_toolBox->mailingMode() ? m_toolBox->mailingType() : 0;
    settings.columns = m_printColumns;
    settings.delimiter = m_printDelimiter;
    settings.font = m_printFont;
    settings.records.purpose = ExportRecordBuilder::Purpose::Print;
    settings.records.mailingType = settings.lines.mailingType;
    // The flags come from the same two lists as the lines above, so the records and the printed
    // lines agree on the chosen fields.
    settings.records.flags = ExportFieldFlags::fromFieldList(m_printFieldsPers);
    settings.records.companyFlags = ExportFieldFlags::fromFieldList(m_printFieldsComp);
    // Without a tool box the name options keep the defaults of the settings type.
    if (m_toolBox) {
        settings.records.names.displayOrdering = m_toolBox->displayOrdering();
        settings.records.names.defaultDisplayOrdering = m_toolBox->defaultDisplayOrdering();
        settings.records.names.companyInList = m_toolBox->companyInList();
        settings.records.names.sortByLastName = m_toolBox->sortByLastName();
        if (BirthdayBox *birthdays = m_toolBox->birthdayBox())
            settings.records.names.deathAsCross = birthdays->deathAsCross();
    }
    return settings;
}

void PrintWindowControllerImpl::progressPrintStart()
{
    // Saved before the views are emptied; progressPrintStop() needs it to make the composition an
    // undoable step.
    m_textBeforeRun = m_textMessage1->toPlainText();
    showPreview(false);
    m_manualChanges = false;
    setPreviewText(m_textMessage1, QString());
    setPreviewText(m_textMessage2, QString());
    m_printText1.clear();
    m_printText2.clear();
    arrangePrint();
    m_printToolBarController->buttonsEnabled(false);
    const qsizetype contacts = m_arrayPersonObjects ? m_arrayPersonObjects->size() : 0;
    // One step more than there are contacts, with the start counted as 1: ten contacts run from 1
    // to 11.
    m_progressBar->setMaximum(int(contacts + 1));
    m_progressBar->setValue(1);
    // For a single contact the bar is not shown.
    m_progressBar->setVisible(contacts != 1);
    handleContinueEnabled();
    m_labelContacts->hide();
    refreshScroller();
}

void PrintWindowControllerImpl::progressPrintStop(const PrintComposition::Result &result, bool completed)
{
    m_printText1 = result.left;
    // With one column the right text is kept empty, so no leftover text reaches the pages or the
    // printer.
    m_printText2 = m_printColumns == 2 ? result.right : QString();
    setPreviewText(m_textMessage1, m_printText1);
    setPreviewText(m_textMessage2, m_printText2);
    m_scrollMessage->verticalScrollBar()->setValue(0);
    m_scrollPages->verticalScrollBar()->setValue(0);
    refreshPages();
    showPreview(true);
    m_printToolBarController->buttonsEnabled(true);
    m_progressBar->hide();
    // The flag has to fall before the next call, or Print would stay disabled.
    m_isExecutingThread = false;
    handleContinueEnabled();
    m_labelContacts->show();
    arrangePrint();
    // After a cancelled or incomplete run the focus is left where it is.
    if (completed)
        focusOnPrint();
    m_oldMessage = m_printText1;
    // Closes the newest step with the text as it stood before the run, so undoing and redoing
    // across the composition loses no typing.
    if (m_undoStack.count() > 0 && m_undoStack.index() == m_undoStack.count())
        static_cast<PreviewEditCommand *>(const_cast<QUndoCommand *>(m_undoStack.command(m_undoStack.index() - 1)))
            ->setAfter(m_textBeforeRun);
    // The whole composition becomes one step: undo brings back the left text from before it, hand
    // edits included.
    m_undoStack.push(new PreviewEditCommand(m_textBeforeRun, m_printText1, [this](const QString &text) { doUndo(text); }));
    Q_EMIT compositionEnded(completed);

    // The first run only composes: the print dialog waits until the user
    // has seen the preview and pressed Print, and nothing of a cancelled run
    // goes to a printer unasked.
    m_firstPrint = false;
}

// Print job ---------------------------------------------------------------------------------

void PrintWindowControllerImpl::buttonPrintPressed()
{
    if (m_isExecutingThread)
        return;
    QPrinter &printer = sharedPrinter();
    printer.setDocName(L("export-contacts"));
    const bool accepted = m_printDialog(printer, m_window.get());
    bool printed = false;
    if (accepted) {
        // The dialog may have changed the paper; the pages show it.
        refreshPages();
        // Built from the same font, columns and texts as the pages just refreshed, so the printed
        // pages break where the preview shows them breaking.
        const PrintPaginator paginator(m_printFont, m_printColumns, m_printText1, m_printText2);
        printed = paginator.print(&printer);
        if (!printed) {
            AlertSheet::Content content;
            content.style = AlertSheet::Style::Critical;
            content.messageText = GlobalLoc::text(QStringLiteral("Error"));
            content.informativeText = L("print-failed");
            // A file name is set when the output goes to a file; it then tells the user which one
            // could not be written.
            if (!printer.outputFileName().isEmpty())
                content.informativeText += QLatin1Char('\n') + printer.outputFileName();
            content.buttons = {L("OK")};
            AlertSheet::beginSheetModalForWindow(m_window.get(), content);
        }
    }
    // Sent in either case: false stands for a dialog that was turned down as well as for a failed
    // job.
    Q_EMIT printJobEnded(printed);
}
