/*
 * Runs the window in which a contact export is set up, started and saved. buildExportView() loads
 * the selected profile into m_exportObj and sets the controls from it; a change made in a control
 * goes to m_exportObj and to the profile table together. Continue hands a prepared input to a
 * worker, the finished run comes back to progressExportStop(), and its bytes go to a temporary
 * file, through the save dialog and on to the chosen path. m_isExecutingThread locks the controls
 * meanwhile, so it has to be set or cleared before the handle...() methods recompute their state.
 */
#include "export/ExportWindowControllerImpl.h"

#include "core/AppCommands.h"
#include "controls/SSWindow.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainerSupport.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "export/ExportFieldCatalogue.h"
#include "export/ExportFiles.h"
#include "export/ExportProfileTable.h"
#include "export/BackgroundRun.h"
#include "export/ProfileListWidget.h"
#include "export/TableControllerExport.h"
#include "foundation/Defaults.h"
#include "core/ListArea.h"
#include "person/BirthdayBox.h"
#include "controls/SCButtonAction.h"
#include "ui/AlertSheet.h"
#include "ui/TouchBarModel.h"
#include "ui/UiCoordinates.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

QString L(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// The y coordinate grows upwards from the lower edge of the parent: the Continue button sits at y
// 8, the file name caption at y 404 of 430.
void place(QWidget *view, double x, double y, double width, double height)
{
    UiCoordinates::setFrameInParent(view, QRectF(x, y, width, height));
}

// Answers in the same upward coordinates that place() takes. QRectF::bottom() is y plus height and
// therefore the upper edge of the view here: a list at y 19 with height 60 has bottom() 79.
QRectF frameOf(const QWidget *view)
{
    return UiCoordinates::frameInParent(view);
}

// The right-hand box: the field and address lists with their captions.
constexpr double boxX = 200;
constexpr double boxY = 40;
constexpr double boxWidth = 370;
constexpr double boxHeight = 305;
constexpr double listX = 10;
constexpr double listWidth = 310;
// Upper edge of the field list inside the box. Both layouts in handleTextViews() must reach it,
// 103 + 162 and 19 + 246, or the caption and the Edit button no longer fit the list.
constexpr double fieldsTop = 265;

const QColor greyText(128, 128, 128);
const QColor redText(220, 0, 0);

// Blocks in the dialog's own event loop until the user answers. An empty string means cancelled,
// and value(0) gives the same for an empty selection, so exportDocument() has a single case to
// test.
QString defaultChooser(QWidget *parent, const ExportWindowControllerImpl::SaveRequest &request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    // A name typed without extension gets the file type's.
    dialog.setDefaultSuffix(request.suffix);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString quoted(const QString &text)
{
    return QChar(0x201C) + text + QChar(0x201D);
}

// For text shown to the user only: on Windows "C:/Lists" becomes "C:\Lists". The path handed to
// ExportFiles keeps Qt's forward slashes.
QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

ExportWindowControllerImpl::ExportWindowControllerImpl()
    : OutputWindowController(&ToolBox::setExportWindow)
    , m_saveLocationChooser(defaultChooser)
{
}

// The runner has no parent object and is deleted by hand. It goes before releaseWindow() because
// its signals lead to methods that use the window's controls.
ExportWindowControllerImpl::~ExportWindowControllerImpl()
{
    // The runner lets its worker end before it goes.
    delete m_runner;
    m_runner = nullptr;
    releaseWindow();
}

// The three button getters are defined here because the header only forward-declares
// SCButtonAction, and converting it to QPushButton needs the full class.
QPushButton *ExportWindowControllerImpl::buttonContinue() const
{
    return m_buttonContinue;
}

QPushButton *ExportWindowControllerImpl::buttonFieldsEdit() const
{
    return m_buttonFieldsEdit;
}

QPushButton *ExportWindowControllerImpl::buttonAddressesEdit() const
{
    return m_buttonAddressesEdit;
}

QString ExportWindowControllerImpl::placeKey() const
{
    return MacBox::placeKey(QStringLiteral("export-window-point"));
}

// Window --------------------------------------------------------------------------------

void ExportWindowControllerImpl::buildWindow()
{
    makeWindow(L("export-title"));
    // The mode is settled before a profile is loaded: loadExportFromDb() picks its selection key
    // by it, and the run receives it too. 0 stands for the normal export, otherwise it is the
    // mailing type.
    if (m_toolBox)
        m_toolBox->setModeOpenWindow(m_toolBox->mailingMode() ? m_toolBox->mailingType() : 0);
    auto *content = new QWidget;
    content->setFixedSize(int(contentWidth), int(contentHeight));
    m_window->setCentralWidget(content);
    m_window->setFixedSize(int(contentWidth), int(contentHeight));
    buildControls(content);
    m_runner = new BackgroundRun;
    // With this object as receiver, Qt's automatic connections run both handlers in the window's
    // thread, where touching widgets is allowed.
    connect(m_runner, &BackgroundRun::progressChanged, this, &ExportWindowControllerImpl::showProgressExport);
    connect(m_runner, &BackgroundRun::finished, this, [this](bool cancelled) {
        // A cancel that came after the run's last check still counts: the
        // window was closed or the list changed, so nothing is offered.
        progressExportStop(cancelled || !m_runResult ? ExportEngine::Result() : *m_runResult);
        // Drops the window's hold on the result, and with it the bytes of the whole export, once
        // progressExportStop() has dealt with them.
        m_runResult.reset();
    });
    // Comes last because the fallback position is worked out from the window's frame size, which
    // has to be fixed by then.
    placeWindow();
}

// Everything is laid out at fixed coordinates for the fixed window size. Where Arabic needs
// another x, both values stand side by side, so moving such a control means changing both.
void ExportWindowControllerImpl::buildControls(QWidget *content)
{
    const bool arabic = isArabic();
    m_labelFileName = new QLabel(L("export-filename") + QLatin1Char(':'), content);
    place(m_labelFileName, 20, 404, 170, 18);
    m_profileList = new ProfileListWidget(content);
    place(m_profileList, arabic ? 60 : 20, 62, 170, 338);
    m_buttonAdd = new QPushButton(QStringLiteral("+"), content);
    place(m_buttonAdd, arabic ? 60 : 20, 34, 28, 24);
    m_buttonRemove = new QPushButton(QStringLiteral("−"), content);
    place(m_buttonRemove, arabic ? 90 : 50, 34, 28, 24);
    m_tableControllerExport = new TableControllerExport(m_profileList, m_buttonAdd, m_buttonRemove, this);
    m_tableControllerExport->setSheetWindow(m_window.get());
    m_tableControllerExport->setWindowMessages([this](const QString &message) { didChangeSelectionExport(message); });

    // Captions sit right-aligned on the right in Arabic.
    auto caption = [&](const QString &text, QWidget *parent, double x, double y, double width) {
        auto *label = new QLabel(text, parent);
        // The right margin is counted from the caption's own parent: in the box, a caption 230
        // wide starts at 370 - 30 - 230 = 110.
        const double parentWidth = parent == content ? contentWidth : boxWidth;
        if (arabic) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            place(label, parentWidth - 30 - width, y, width, 20);
        } else {
            place(label, x, y, width, 20);
        }
        return label;
    };
    m_labelFileType = caption(L("export-file-type") + QLatin1Char(':'), content, 210, 388, 120);
    m_popUpFileType = new QComboBox(content);
    place(m_popUpFileType, arabic ? 330 - 46 : 330, 386, 200, 24);
    // The entries are added in the order of their values, so index and stored value agree.
    // buildExportView() relies on this when it passes the file type to setCurrentIndex().
    m_popUpFileType->addItem(QStringLiteral("Excel"), 0);
    m_popUpFileType->addItem(QStringLiteral("CSV (,)"), 1);
    m_popUpFileType->addItem(QStringLiteral("CSV (;)"), 2);
    // activated is sent for a choice by the user, not for setCurrentIndex(), so merely showing a
    // profile writes nothing back to the table.
    connect(m_popUpFileType, &QComboBox::activated, this,
            [this](int index) { popUpFileTypeChanged(m_popUpFileType->itemData(index).toLongLong()); });

    m_labelOutputFormat = caption(L("export-output") + QLatin1Char(':'), content, 210, 356, 120);
    m_popUpOutputFormat = new QComboBox(content);
    place(m_popUpOutputFormat, arabic ? 330 - 46 : 330, 354, 200, 24);
    for (qint64 format = 0; format <= 2; ++format)
        m_popUpOutputFormat->addItem(ExportFieldCatalogue::nameOutputFormat(format), format);
    connect(m_popUpOutputFormat, &QComboBox::activated, this,
            [this](int index) { popUpOutputFormatChanged(m_popUpOutputFormat->itemData(index).toLongLong()); });

    auto *box = new QWidget(content);
    place(box, boxX, boxY, boxWidth, boxHeight);
    const double listLeft = arabic ? listX + 40 : listX;
    m_labelFields = caption(L("export-fields") + QLatin1Char(':'), box, listX, fieldsTop + 4, 230);
    m_textViewFields = new QTextEdit(box);
    m_textViewFields->setReadOnly(true);
    place(m_textViewFields, listLeft, 103, listWidth, 162);
    m_labelAddresses = caption(L("export-addresses") + QLatin1Char(':'), box, listX, 83, 230);
    m_textViewAdresses = new QTextEdit(box);
    m_textViewAdresses->setReadOnly(true);
    place(m_textViewAdresses, listLeft, 19, listWidth, 60);

    const QString edit = L("Edit") + QStringLiteral("...");
    m_buttonFieldsEdit = new SCButtonAction(QRectF(0, 0, 50, 32), box);
    m_buttonFieldsEdit->setText(edit);
    m_buttonFieldsEdit->sizeToFit();
    connect(m_buttonFieldsEdit, &QPushButton::clicked, this, [this] { buttonFieldsEditPressed(); });
    m_buttonAddressesEdit = new SCButtonAction(QRectF(0, 0, 50, 32), box);
    m_buttonAddressesEdit->setText(edit);
    m_buttonAddressesEdit->sizeToFit();
    connect(m_buttonAddressesEdit, &QPushButton::clicked, this, [this] { buttonAddressesEditPressed(); });
    const QRectF addresses = frameOf(m_textViewAdresses);
    // Left to right, the button's right edge lands at 10 + 310 + 20 = 340 whatever the width of
    // its translated text.
    const double addressesButtonX = arabic ? addresses.x() + 7
                                           : addresses.right() + 20 - m_buttonAddressesEdit->width();
    place(m_buttonAddressesEdit, addressesButtonX, addresses.bottom() + 2, m_buttonAddressesEdit->width(),
          SCButtonAction::fixedHeight);

    m_buttonContinue = new SCButtonAction(QRectF(0, 0, 50, 32), content);
    m_buttonContinue->setText(L("export-title"));
    m_buttonContinue->sizeToFit();
    // At least 90 wide, more if the translation needs it. A width of 120 gives x = 580 - 10 - 120
    // = 450, so the right margin stays 10.
    const double continueWidth = std::max(90, m_buttonContinue->width());
    place(m_buttonContinue, arabic ? 15 : contentWidth - 10 - continueWidth, 8, continueWidth,
          SCButtonAction::fixedHeight);
    connect(m_buttonContinue, &QPushButton::clicked, this, [this] { buttonContinuePressed(); });

    m_labelContacts = new QLabel(content);
    place(m_labelContacts, arabic ? contentWidth - 215 : 20, 10, 200, 18);
    if (arabic)
        m_labelContacts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_progressBar = new QProgressBar(content);
    m_progressBar->setMinimum(1);
    m_progressBar->setTextVisible(false);
    place(m_progressBar, 22, 8, 280, 20);
    m_progressBar->hide();
}

void ExportWindowControllerImpl::placeWindow()
{
    if (!m_toolBox)
        return;
    if (!m_toolBox->restoreWindowPlace(m_window.get(), placeKey())) {
        const QPointF origin = m_toolBox->positionForSize(UiCoordinates::frameSize(m_window.get()), QPointF(60, 85));
        UiCoordinates::setFrameOrigin(m_window.get(), origin);
    }
}

// While a profile name is being edited, this gives up the edit and leaves the window open;
// otherwise it closes the window.
void ExportWindowControllerImpl::cancel()
{
    if (m_tableControllerExport && m_tableControllerExport->isEditing())
        m_tableControllerExport->abortTableExportEditing();
    else
        close();
}

// Asks a running export to stop but does not unlock the controls; that is left to the runner's
// finished signal, which leads to progressExportStop().
void ExportWindowControllerImpl::windowWillClose()
{
    if (m_runner)
        m_runner->cancel();
    closeFilterWindow();
}

void ExportWindowControllerImpl::windowDidMove()
{
    // A hidden window is skipped, so positions set while the window is being built or prepared do
    // not overwrite the stored place.
    if (m_toolBox && m_window && m_window->isVisible()) {
        m_toolBox->storeWindowPlace(m_window.get(), placeKey());
        Defaults::synchronize();
    }
}

// Answers false only without a tool box or a window. If there is no place to restore, the present
// one is stored instead, provided the window is visible.
bool ExportWindowControllerImpl::resetWindowPos()
{
    if (!m_toolBox || !m_window)
        return false;
    if (!m_toolBox->restoreWindowPlace(m_window.get(), placeKey()))
        windowDidMove();
    return true;
}

// Opening and the shown profile ----------------------------------------------------------

void ExportWindowControllerImpl::callNormal()
{
    // Called for its effect, not its answer: the table controller and the other controls used
    // below exist only after buildWindow() has run.
    window();
    // -1 means that no Excel output format has been remembered yet, so a switch from CSV to Excel
    // leaves the format as it is.
    m_lastExcelOutputFormat = -1;
    m_exportObj = ExportObj();
    m_exportObj.setToolBox(m_toolBox);
    m_tableControllerExport->setToolBox(m_toolBox);
    m_tableControllerExport->loadFirst();
    buildExportView();
    requestContacts();
    if (m_toolBox)
        m_toolBox->tutorial(12, m_window.get());
}

// The profile is loaded first because the other steps read m_exportObj. handleContinueEnabled()
// has to precede focusOnContinue(), which gives the focus only to an enabled button.
void ExportWindowControllerImpl::buildExportView()
{
    loadExportFromDb();
    const bool shown = m_exportObj.nrExport() > 0;
    m_popUpFileType->setEnabled(shown && !m_isExecutingThread);
    m_buttonFieldsEdit->setEnabled(shown && !m_isExecutingThread);
    m_buttonAddressesEdit->setEnabled(shown && !m_isExecutingThread);
    // A stored value outside the menu is shown as the nearest entry, 7 as the third one, while
    // m_exportObj keeps the 7.
    m_popUpFileType->setCurrentIndex(int(std::clamp<qint64>(m_exportObj.fileType(), 0, 2)));
    handlePopUpOutputFormat();
    handleContinueEnabled();
    handleTextViews();
    fillTextViewFields();
    fillTextViewAddresses();
    focusOnContinue();
    refreshTouchBarExport();
}

// Takes the number of the selected profile from the defaults, under a key that depends on the
// window's mode, and reads the profile from the table. Needs m_toolBox to be set.
void ExportWindowControllerImpl::loadExportFromDb()
{
    const qint64 selected = Defaults::integer(TableControllerExport::selectionKey(m_toolBox->modeOpenWindow()));
    m_exportObj = ExportObj();
    m_exportObj.setToolBox(m_toolBox);
    if (selected > 0) {
        ExportProfileTable table(*m_toolBox);
        if (const std::optional<ExportObj> profile = table.loadProfile(selected))
            m_exportObj = *profile;
    }
    // With no selection, or a profile that could not be loaded, number 0 remains. The object then
    // serves only for display: it lists the catalogue's fields in grey while the controls are
    // disabled.
    if (m_exportObj.nrExport() == 0)
        m_exportObj.setFields(m_toolBox->exportFieldCatalogue().allExportFields(false));
}

void ExportWindowControllerImpl::didChangeSelectionExport(const QString &message)
{
    // The selection dialog goes first. An answer from it is written to whichever profile
    // m_exportObj holds at that moment, which would soon be a different one.
    closeFilterWindow();
    if (message == QLatin1String("0")) {
        QPointer<ExportWindowControllerImpl> self(this);
        // Moves the focus only after control is back in the event loop, so the code that ends the
        // name editing can finish first.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->focusOnContinue();
        });
        return;
    }
    buildExportView();
}

void ExportWindowControllerImpl::focusOnContinue()
{
    m_buttonContinue->setDefault(true);
    if (m_window && m_buttonContinue->isEnabled())
        m_window->makeFirstResponder(m_buttonContinue);
}

// Keeps the Excel layout across a detour to CSV. With format 2 chosen in Excel, picking CSV sets
// outputSeparated but leaves m_lastExcelOutputFormat at 2; picking Excel again brings 2 back. The
// type and the format it forces are stored in one update.
void ExportWindowControllerImpl::popUpFileTypeChanged(qint64 tag)
{
    m_exportObj.setFileType(tag);
    if (tag == ExportObj::fileTypeExcel) {
        if (m_lastExcelOutputFormat != -1)
            m_exportObj.setOutputFormat(m_lastExcelOutputFormat);
    } else {
        m_exportObj.setOutputFormat(ExportObj::outputSeparated);
    }
    handlePopUpOutputFormat();
    ExportProfileTable(*m_toolBox).updateFileType(m_exportObj.nrExport(), m_exportObj.fileType(),
                                                  m_exportObj.outputFormat());
    handleTextViews();
    refreshTouchBarExport();
}

void ExportWindowControllerImpl::popUpOutputFormatChanged(qint64 tag)
{
    m_exportObj.setOutputFormat(tag);
    if (m_exportObj.isExcel())
        m_lastExcelOutputFormat = tag;
    ExportProfileTable(*m_toolBox).updateOutputFormat(m_exportObj.nrExport(), tag);
    handleTextViews();
    refreshTouchBarExport();
}

// Shows the format and, for an Excel profile, remembers it as the one to return to. Only Excel
// offers a choice, so for CSV the menu is disabled and the remembered value left alone.
void ExportWindowControllerImpl::handlePopUpOutputFormat()
{
    m_popUpOutputFormat->setCurrentIndex(int(std::clamp<qint64>(m_exportObj.outputFormat(), 0, 2)));
    m_popUpOutputFormat->setEnabled(m_exportObj.nrExport() >= 1 && m_exportObj.isExcel() && !m_isExecutingThread);
    if (m_exportObj.isExcel())
        m_lastExcelOutputFormat = m_exportObj.outputFormat();
}

// Continue needs a stored profile, at least one field, at least one contact and no run in
// progress. Call this after a change to one of these; nothing recomputes it by itself.
void ExportWindowControllerImpl::handleContinueEnabled()
{
    const bool enabled = m_exportObj.nrExport() > 0 && !m_exportObj.fields().isEmpty() && m_arrayPersonObjects
                         && !m_arrayPersonObjects->isEmpty() && !m_isExecutingThread;
    m_buttonContinue->setEnabled(enabled);
    refreshTouchBarExport();
}

void ExportWindowControllerImpl::handleTextViews()
{
    const bool grey = m_exportObj.nrExport() == 0 || m_isExecutingThread;
    const QColor normal = m_toolBox ? m_toolBox->textColorDefault() : QColor(Qt::black);
    // Grey, for no profile or a running export, wins over red, which marks a profile without
    // fields.
    const QColor fieldsColour = grey ? greyText : (m_exportObj.fields().isEmpty() ? redText : normal);
    auto colour = [](QTextEdit *view, const QColor &c) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Text, c.isValid() ? c : QColor(Qt::black));
        view->setPalette(palette);
    };
    colour(m_textViewFields, fieldsColour);
    colour(m_textViewAdresses, grey ? greyText : normal);

    // Searches the joined key list as plain text, so a key containing "address-" anywhere counts.
    // The address parts are shown only if the separated layout is chosen as well.
    const bool hasAddress = m_exportObj.fields().contains(QLatin1String("address-"));
    const bool showAddresses = m_exportObj.isSeparated() && hasAddress;
    m_labelAddresses->setVisible(showAddresses);
    m_textViewAdresses->setVisible(showAddresses);
    m_buttonAddressesEdit->setVisible(showAddresses);
    // Only y and height change between the two layouts. x and width are read back from the list
    // because Arabic shifts it by 40.
    const QRectF fields = frameOf(m_textViewFields);
    if (showAddresses)
        place(m_textViewFields, fields.x(), 103, fields.width(), 162);
    else
        place(m_textViewFields, fields.x(), 19, fields.width(), 246);
    placeFieldsEditButton();
}

void ExportWindowControllerImpl::placeFieldsEditButton()
{
    const QRectF fields = frameOf(m_textViewFields);
    const double x = isArabic() ? fields.x() + 7 : fields.right() + 20 - m_buttonFieldsEdit->width();
    place(m_buttonFieldsEdit, x, fields.bottom() + 2, m_buttonFieldsEdit->width(), SCButtonAction::fixedHeight);
}

// Empty parts are dropped before counting, so the number in the caption matches the lines shown:
// three keys give three names and "(3)".
void ExportWindowControllerImpl::fillTextViewFields()
{
    const QStringList keys = m_exportObj.fields().split(ExportFieldCatalogue::listSeparator, Qt::SkipEmptyParts);
    if (keys.isEmpty()) {
        m_textViewFields->setPlainText(L("export-none"));
        m_labelFields->setText(L("export-fields") + QLatin1Char(':'));
        return;
    }
    QStringList names;
    for (const QString &key : keys)
        names.append(ExportFieldCatalogue::exportFieldName(key));
    m_textViewFields->setPlainText(names.join(QLatin1Char('\n')));
    m_labelFields->setText(L("export-fields") + QStringLiteral(": (%1)").arg(keys.size()));
}

// An empty selection of address parts is a valid choice and is shown as "formatted", unlike an
// empty field list, which blocks the export.
void ExportWindowControllerImpl::fillTextViewAddresses()
{
    const QStringList parts =
        m_exportObj.addressFields().split(ExportFieldCatalogue::listSeparator, Qt::SkipEmptyParts);
    QStringList names;
    for (const QString &part : parts)
        names.append(GlobalLoc::localized(part));
    m_textViewAdresses->setPlainText(names.isEmpty() ? L("formatted") : names.join(QLatin1Char('\n')));
}

// Passes the current keys along as the starting selection. A changed list comes in through
// controlBackWithValue() with the word "fieldsChanged". Without a tool box or commands nothing
// happens.
void ExportWindowControllerImpl::buttonFieldsEditPressed()
{
    if (AppCommands *commands = m_toolBox ? m_toolBox->appCommands() : nullptr)
        commands->openFilterForContactFields(QVariantList{m_exportObj.fields(), qint64(9)});
}

void ExportWindowControllerImpl::buttonAddressesEditPressed()
{
    if (AppCommands *commands = m_toolBox ? m_toolBox->appCommands() : nullptr)
        commands->openFilterForExportAddresses(QVariantList{m_exportObj.addressFields()});
}

// Takes the new list into m_exportObj before the table and the controls follow. Changed fields can
// affect Continue and the visibility of the address list; changed address parts cannot affect
// Continue, so it is not recomputed for them. Another word changes no data.
void ExportWindowControllerImpl::controlBackWithValue(const QString &word, const QString &value)
{
    if (word == QLatin1String("fieldsChanged")) {
        m_exportObj.setFields(value);
        ExportProfileTable(*m_toolBox).updateFields(m_exportObj.nrExport(), value);
        handleContinueEnabled();
        handleTextViews();
        fillTextViewFields();
    } else if (word == QLatin1String("addressesChanged")) {
        m_exportObj.setAddressFields(value);
        ExportProfileTable(*m_toolBox).updateAddressFields(m_exportObj.nrExport(), value);
        handleTextViews();
        fillTextViewAddresses();
    }
    refreshTouchBarExport();
}

// Contacts and blocking ------------------------------------------------------------------

void ExportWindowControllerImpl::handleBlockedExport(const QString &blocked)
{
    if (blocked == QLatin1String("1")) {
        if (m_runner)
            m_runner->cancel();
        m_arrayPersonObjects.reset();
        m_labelContacts->clear();
    } else if (!m_arrayPersonObjects) {
        // The list area has to answer through personObjectsToExport() before this call returns.
        // The test below reads the member straight away, and an answer arriving later would leave
        // the count empty.
        if (ListArea *area = m_toolBox ? m_toolBox->listArea() : nullptr)
            area->arrayPersonObjectsForExport();
        if (m_arrayPersonObjects) {
            const qint64 count = m_arrayPersonObjects->size();
            m_labelContacts->setText(QStringLiteral("%1 %2").arg(count).arg(m_toolBox->textContact(count)));
        }
    }
    handleContinueEnabled();
}

// Only stores the list. The count and the Continue button are brought up to date by
// handleBlockedExport().
void ExportWindowControllerImpl::personObjectsToExport(const QList<PersonObj> &persons)
{
    m_arrayPersonObjects = persons;
}

// Touch bar -------------------------------------------------------------------------------

const TouchBarModel &ExportWindowControllerImpl::touchBar()
{
    if (m_touchBar)
        return *m_touchBar;
    m_touchBar = std::make_unique<TouchBarModel>();
    if (m_isExecutingThread)
        return *m_touchBar;
    m_touchBar->setDefaultItemIdentifiers({QStringLiteral("exportTbScroll"), TouchBarModel::flexibleSpaceItem});
    QList<TouchBarModel::Button> buttons;
    auto add = [&](const char *identifier, const QString &title, QPushButton *twin, std::function<void()> action) {
        TouchBarModel::Button button;
        button.identifier = QString::fromLatin1(identifier);
        button.title = title;
        button.enabled = twin->isEnabled();
        button.naturalWidth = twin->sizeHint().width();
        button.action = std::move(action);
        buttons.append(button);
    };
    add("exportTbFields", L("export-fields"), m_buttonFieldsEdit, [this] { buttonFieldsEditPressed(); });
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false while
    // the window is not on screen, and the entry would be lost.
    if (!m_buttonAddressesEdit->isHidden())
        add("exportTbAddresses", L("export-addresses"), m_buttonAddressesEdit, [this] { buttonAddressesEditPressed(); });
    add("exportTbExport", L("export-title"), m_buttonContinue, [this] { buttonContinuePressed(); });
    m_touchBar->setStrip(buttons, 8);
    return *m_touchBar;
}

// Destroys the model, so a reference obtained from touchBar() must not be used after this call.
void ExportWindowControllerImpl::refreshTouchBarExport()
{
    m_touchBar.reset();
}

// The run ------------------------------------------------------------------------------

ExportEngine::Input ExportWindowControllerImpl::runInput() const
{
    ExportEngine::Input input;
    input.persons = m_arrayPersonObjects.value_or(QList<PersonObj>());
    input.profile = m_exportObj;
    input.mailingMode = m_toolBox->modeOpenWindow();
    input.store = m_toolBox->cnContactStore();
    input.names.displayOrdering = m_toolBox->displayOrdering();
    input.names.defaultDisplayOrdering = m_toolBox->defaultDisplayOrdering();
    input.names.companyInList = m_toolBox->companyInList();
    input.names.sortByLastName = m_toolBox->sortByLastName();
    if (BirthdayBox *birthdays = m_toolBox->birthdayBox())
        input.names.deathAsCross = birthdays->deathAsCross();
    if (input.store) {
        StoreError error;
        const ContainerSupport &support = m_toolBox->contactServices().containerSupport();
        for (const StoreContainer &container : input.store->containersMatchingPredicate(ContainerPredicate::all(), &error))
            input.sourceNames.insert(container.identifier(), support.nameOfSource(container));
    }
    return input;
}

void ExportWindowControllerImpl::buttonContinuePressed()
{
    // Repeats the check of the button because the touch bar's action calls this method directly.
    if (m_isExecutingThread || !m_buttonContinue->isEnabled())
        return;
    closeFilterWindow();
    const qsizetype contacts = m_arrayPersonObjects ? m_arrayPersonObjects->size() : 0;
    const QString refusal = ExportEngine::refusalBeforeRun(contacts, m_exportObj, m_toolBox->modeOpenWindow());
    if (!refusal.isEmpty()) {
        showAlert(int(AlertSheet::Style::Warning), GlobalLoc::text(QStringLiteral("Error")), refusal);
        return;
    }
    // Set before progressExportStart(), whose helper methods read the flag to disable the
    // controls.
    m_isExecutingThread = true;
    progressExportStart(ExportEngine::totalProgress(contacts, m_exportObj));
    // The worker and the window share the result, so it outlives whichever lets go first. The
    // window reads it only after the finished signal.
    auto result = std::make_shared<ExportEngine::Result>();
    m_runResult = result;
    // runInput() is evaluated while the lambda is being created, before start() is entered, and
    // therefore still in the window's thread.
    m_runner->start([input = runInput(), result](RunProgress &progress) { *result = ExportEngine::run(input, progress); });
}

void ExportWindowControllerImpl::progressExportStart(qint64 totalProgress)
{
    m_tableControllerExport->buttonsEnabled(false);
    // The bar takes the room beside the Continue button, where the contact count is hidden
    // meanwhile. With a button 90 wide at x 480, it runs from 22 to 470.
    const QRectF continueFrame = frameOf(m_buttonContinue);
    if (isArabic())
        place(m_progressBar, continueFrame.right() + 10, 10, contentWidth - continueFrame.right() - 25, 20);
    else
        place(m_progressBar, 22, continueFrame.y() + 1, continueFrame.x() - 22 - 10, 20);
    // A total of 0 becomes 1. A maximum of 0 would pull the minimum down too, and Qt shows a bar
    // from 0 to 0 as a busy indicator.
    m_progressBar->setMaximum(int(std::max<qint64>(1, totalProgress)));
    m_progressBar->setValue(1);
    m_progressBar->show();
    m_popUpFileType->setEnabled(false);
    handlePopUpOutputFormat();
    handleContinueEnabled();
    m_buttonFieldsEdit->setEnabled(false);
    m_buttonAddressesEdit->setEnabled(false);
    handleTextViews();
    m_labelContacts->hide();
    refreshTouchBarExport();
}

// Keeps the value within 1 and the total: 0 of 0 is shown as 1 of 1, and 12 of 10 as 10 of 10.
void ExportWindowControllerImpl::showProgressExport(qint64 current, qint64 total)
{
    m_progressBar->setMaximum(int(std::max<qint64>(1, total)));
    m_progressBar->setValue(int(std::clamp<qint64>(current, 1, std::max<qint64>(1, total))));
}

// Unlocks the window first, for each outcome, and only then shows a message or the save dialog.
// The flag has to fall before the handle...() calls, or they would disable the controls again.
void ExportWindowControllerImpl::progressExportStop(const ExportEngine::Result &result)
{
    m_tableControllerExport->buttonsEnabled(true);
    m_progressBar->hide();
    m_isExecutingThread = false;
    handleContinueEnabled();
    const bool shown = m_exportObj.nrExport() > 0;
    m_popUpFileType->setEnabled(shown);
    handlePopUpOutputFormat();
    m_buttonFieldsEdit->setEnabled(shown);
    m_buttonAddressesEdit->setEnabled(shown);
    handleTextViews();
    m_labelContacts->show();
    refreshTouchBarExport();

    switch (result.status) {
    case ExportEngine::Status::Cancelled:
        break;
    case ExportEngine::Status::Refused:
        showAlert(int(AlertSheet::Style::Warning), GlobalLoc::text(QStringLiteral("Error")), result.refusal);
        break;
    case ExportEngine::Status::Completed:
        // Recorded here because the file type menu is enabled again. The save dialog and the
        // extension check must go by the file that was written, not by a later choice.
        m_savingExcel = m_exportObj.isExcel();
        if (writeTemporary(result)) {
            // The notes wait in m_pendingNotes until saveTo() succeeds, so they are set before the
            // dialog opens.
            m_pendingNotes = runNotes(result);
            exportDocument(ExportFiles::lastSaveFolder(), m_exportObj.fileNameWithExtension());
        }
        break;
    }
    Q_EMIT exportEnded(int(result.status));
}

bool ExportWindowControllerImpl::writeTemporary(const ExportEngine::Result &result)
{
    QString error;
    const bool written = ExportFiles::writeTemporary(result.bytes, &error);
    // The entry is overwritten after a failure too, so the name from an earlier run does not stay
    // behind.
    Defaults::setString(ExportFiles::lastExportFileKey, written ? ExportFiles::temporaryName : QString());
    Defaults::synchronize();
    if (!written) {
        const QString where = QStringLiteral("%1: %2").arg(quoted(shownPath(ExportFiles::temporaryPath())), error);
        if (m_savingExcel)
            showError(QStringLiteral("write to Excel file failed\n") + where);
        else
            showError(QStringLiteral("write failed:\n") + where);
    }
    return written;
}

// One line for each kind of loss that occurred, none for a count of 0. QLocale groups the digits,
// so 1234 reads "1,234" in English.
QStringList ExportWindowControllerImpl::runNotes(const ExportEngine::Result &result) const
{
    QStringList notes;
    if (result.missingContacts > 0)
        notes.append(L("export-missing").arg(QLocale().toString(result.missingContacts)));
    if (result.truncatedTexts > 0)
        notes.append(L("export-cut").arg(QLocale().toString(result.truncatedTexts)));
    if (result.refusedCells > 0)
        notes.append(L("export-beyond").arg(QLocale().toString(result.refusedCells)));
    return notes;
}

void ExportWindowControllerImpl::exportDocument(const QString &folder, const QString &proposedName)
{
    SaveRequest request;
    request.folder = folder;
    request.proposedName = proposedName;
    request.suffix = m_savingExcel ? QStringLiteral("xls") : QStringLiteral("csv");
    request.filter = m_savingExcel ? QStringLiteral("Excel (*.xls)") : QStringLiteral("CSV (*.csv)");
    QString target = m_saveLocationChooser(m_window.get(), request);
    if (target.isEmpty()) {
        // Nothing was saved, so there is nothing to say about the file.
        m_pendingNotes.clear();
        return;
    }
    // Covers a chooser that adds no extension itself: "list" and "list." both become "list.xls"
    // for Excel. A name such as "list.v2" already has a suffix and is kept.
    if (QFileInfo(target).suffix().isEmpty())
        target += (target.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + request.suffix;
    const QString otherSuffix = m_savingExcel ? QStringLiteral("csv") : QStringLiteral("xls");
    // Upper and lower case count alike, so "List.CSV" is questioned after an Excel run.
    if (QFileInfo(target).suffix().compare(otherSuffix, Qt::CaseInsensitive) == 0) {
        questionExtension(target);
        return;
    }
    saveTo(target);
}

// A name ending in the other type's extension would make a spreadsheet
// program misread the file (and may replace a workbook with CSV text).
void ExportWindowControllerImpl::questionExtension(const QString &target)
{
    const QFileInfo info(target);
    const QString suffix = m_savingExcel ? QStringLiteral("xls") : QStringLiteral("csv");
    // Only the part after the last dot is replaced: "club.north.csv" becomes "club.north.xls".
    const QString corrected = info.completeBaseName() + QLatin1Char('.') + suffix;
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = L(m_savingExcel ? "export-xls-as-csv" : "export-csv-as-xls").arg(quoted(info.fileName()));
    content.informativeText = L("export-name-mismatch").arg(quoted(corrected));
    // The order matters, since the callback receives the position: 0 changes the name, 1 saves
    // anyway, and 2, also the Escape button, cancels.
    content.buttons = {L("export-change-name"), L("export-save-anyway"), GlobalLoc::text(QStringLiteral("Cancel"))};
    content.escapeButton = 2;
    QPointer<ExportWindowControllerImpl> self(this);
    const QString folder = info.absolutePath();
    // The strings are captured by value because the answer may come after this method has
    // returned. Choosing the corrected name goes back through the save dialog, so the user can
    // still alter it.
    AlertSheet::beginSheetModalForWindow(m_window.get(), content, [self, target, folder, corrected](int button) {
        if (!self)
            return;
        if (button == 0)
            self->exportDocument(folder, corrected);
        else if (button == 1)
            self->saveTo(target);
        else
            self->m_pendingNotes.clear();
    });
}

void ExportWindowControllerImpl::saveTo(const QString &target)
{
    QString error;
    QString failedPath;
    if (!ExportFiles::copyToTarget(target, &error, &failedPath)) {
        m_pendingNotes.clear();
        const QFileInfo failed(failedPath);
        // The failed path tells the two sides of the copy apart: the target could not be written,
        // or the temporary file could not be read. The texts are filled in by a single arg() call,
        // so a "%1" within a file name is not taken for a placeholder.
        if (failedPath == target)
            showError(L("export-save-failed")
                          .arg(quoted(failed.fileName()), quoted(shownPath(failed.absolutePath())), error));
        else
            showError(L("export-read-failed").arg(quoted(shownPath(failedPath)), error));
        return;
    }
    ExportFiles::rememberSavedFile(target);
    // Empties the member while taking the notes, so they are shown once and cannot turn up after a
    // later export.
    const QStringList notes = std::exchange(m_pendingNotes, {});
    if (!notes.isEmpty())
        showAlert(int(AlertSheet::Style::Warning), L("export-finished"), notes.join(QLatin1Char('\n')));
}

// The style is an AlertSheet::Style value passed as int, because the header does not declare
// AlertSheet.
void ExportWindowControllerImpl::showAlert(int style, const QString &title, const QString &message)
{
    AlertSheet::Content content;
    content.style = AlertSheet::Style(style);
    content.messageText = title;
    content.informativeText = message;
    content.buttons = {L("OK")};
    // A closed window leaves the message to the main window.
    QWidget *window = MacBox::windowIsOpen(m_window.get()) ? m_window.get() : (m_toolBox ? m_toolBox->nsWindow() : nullptr);
    AlertSheet::beginSheetModalForWindow(window, content);
}

void ExportWindowControllerImpl::showError(const QString &message)
{
    showAlert(int(AlertSheet::Style::Critical), GlobalLoc::text(QStringLiteral("Error")), message);
}
