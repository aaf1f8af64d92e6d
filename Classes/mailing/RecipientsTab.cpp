/*
 * Fills the recipients page and carries the user's changes back to the mailing.
 * createRecipientArrays must run before showTab4, which sets the controls from m_lists and the
 * mailing object and ends in handleRecipientTable, where pages, duplicates and table entries are
 * worked out. A change of the split or of the all-Bcc switch goes first into the mailing object,
 * then to the store through updateColumn, and then back into a redraw. m_updating is raised while
 * code moves the switches or the slider, so that their signals are not taken for user input.
 */
#include "mailing/RecipientsTab.h"

#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingStore.h"
#include "mailing/TableMailingObj.h"
#include "mailing/TableRecipientsController.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString sentTypeKey = QStringLiteral("currentSentType");

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// The localised text of a key, or of the fallback key while the first one
// is untranslated.
QString localizedOr(const char *key, const char *fallback)
{
    const QString text = localized(key);
    // An untranslated key comes back as the key itself, which is what this comparison detects.
    return text == QLatin1String(key) ? localized(fallback) : text;
}

} // namespace

RecipientsTab::RecipientsTab(ToolBox &toolBox, MailingStore &store, TableMailingObj &mailing, QWidget *page)
    : QObject(page)
    , m_toolBox(toolBox)
    , m_store(store)
    , m_mailing(mailing)
{
    const qint64 stored = StoredFormats::getUserDefaultsInt(sentTypeKey);
    // showTab4 uses this value as an array index, so a stored number outside 0 to 2 must fall back
    // to 0 (To) here.
    m_currentSentType = stored >= 0 && stored <= 2 ? stored : 0;
    buildControls(page);
}

// Creates the widgets first and connects them last, so that setting up the slider and switches
// calls no handler.
void RecipientsTab::buildControls(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    m_sendTypes = new QButtonGroup(this);
    m_sendTypes->setExclusive(true);
    for (int type = 0; type < 3; ++type) {
        auto *button = new QPushButton(page);
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("sendType%1").arg(type));
        // The button id is the send type itself, so idClicked can feed sendTypeChanged directly
        // and button(type) finds the button again.
        m_sendTypes->addButton(button, type);
        top->addWidget(button);
    }
    m_helpCcBcc = new QPushButton(QStringLiteral("?"), page);
    m_helpCcBcc->setObjectName(QStringLiteral("buttonHelpCcBcc"));
    m_helpCcBcc->setFixedWidth(28);
    top->addWidget(m_helpCcBcc);
    top->addStretch();
    m_previous = new QToolButton(page);
    m_previous->setArrowType(Qt::LeftArrow);
    m_next = new QToolButton(page);
    m_next->setArrowType(Qt::RightArrow);
    m_pageText = new QLabel(page);
    m_pageText->setObjectName(QStringLiteral("textPage"));
    top->addWidget(m_previous);
    top->addWidget(m_pageText);
    top->addWidget(m_next);
    layout->addLayout(top);

    m_table = new TableRecipientsController(page);
    layout->addWidget(m_table->tableView(), 1);

    m_duplicates = new QLabel(page);
    m_duplicates->setObjectName(QStringLiteral("textErrorMessage1"));
    m_duplicates->setStyleSheet(QStringLiteral("color: #c0392b"));
    layout->addWidget(m_duplicates);

    auto *grid = new QGridLayout;
    m_split = new QCheckBox(localized("compose-split-recipients") + QLatin1Char(':'), page);
    m_split->setObjectName(QStringLiteral("switchSplit"));
    m_maxLabel = new QLabel(page);
    m_slider = new QSlider(Qt::Horizontal, page);
    m_slider->setObjectName(QStringLiteral("sliderMaxRecipients"));
    m_slider->setRange(0, 100);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_maxText = new QLabel(page);
    m_maxText->setObjectName(QStringLiteral("textMaxRecipients"));
    m_maxText->setMinimumWidth(36);
    m_allBcc = new QCheckBox(localized("compose-all-bcc") + QLatin1Char(':'), page);
    m_allBcc->setObjectName(QStringLiteral("switchAllBcc"));
    m_copy = new QPushButton(localized("compose-copy"), page);
    m_copy->setObjectName(QStringLiteral("buttonCopy"));
    grid->addWidget(m_split, 0, 0);
    grid->addWidget(m_maxLabel, 0, 1);
    grid->addWidget(m_slider, 0, 2);
    grid->addWidget(m_maxText, 0, 3);
    grid->addWidget(m_allBcc, 1, 0);
    grid->addWidget(m_copy, 1, 3);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    // idClicked comes from clicks only, not from setChecked. showTab4 can therefore check a button
    // without writing the user's stored choice.
    connect(m_sendTypes, &QButtonGroup::idClicked, this, &RecipientsTab::sendTypeChanged);
    connect(m_previous, &QToolButton::clicked, this, [this] { pageScrollChanged(0); });
    connect(m_next, &QToolButton::clicked, this, [this] { pageScrollChanged(1); });
    // toggled also fires when showTab4 calls setChecked; without the m_updating test, merely
    // showing the tab would write to the store.
    connect(m_split, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating)
            switchSplitChanged(on);
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        if (!m_updating)
            sliderMaxRecipientsChanged(position);
    });
    connect(m_allBcc, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating)
            switchAllBccChanged(on);
    });
    connect(m_copy, &QPushButton::clicked, this, &RecipientsTab::buttonCopyPressed);
    connect(m_helpCcBcc, &QPushButton::clicked, this, [this] {
        if (m_helpPressed)
            m_helpPressed();
    });
}

QPushButton *RecipientsTab::sendTypeButton(int index) const
{
    return qobject_cast<QPushButton *>(m_sendTypes->button(index));
}

void RecipientsTab::createRecipientArrays()
{
    // A mailing without a positive run number has nothing to load; it gets empty lists, which also
    // replace those of an earlier mailing.
    m_lists = m_mailing.runNr() > 0 ? RecipientLists::load(m_toolBox, m_mailing.runNr()) : RecipientLists();
}

MailingSplit::Settings RecipientsTab::splitSettings() const
{
    return {m_mailing.splitOn(), m_mailing.maxNumber(), m_mailing.allAsBcc()};
}

qint64 RecipientsTab::counted() const
{
    return MailingSplit::countedRecipients(m_lists, m_mailing.allAsBcc());
}

qint64 RecipientsTab::numberOfEmails() const
{
    return MailingSplit::numberOfEmails(m_lists, splitSettings());
}

// The order of the tests matters: with Cc/Bcc inactive everything is one list, and all-as-Bcc
// overrides the chosen send type. Only when neither applies does m_currentSentType decide.
MailingSplit::Shown RecipientsTab::shownList() const
{
    if (!m_toolBox.activeCcBcc())
        return MailingSplit::Shown::All;
    if (m_mailing.allAsBcc())
        return MailingSplit::Shown::Bcc;
    switch (m_currentSentType) {
    case 1:
        return MailingSplit::Shown::Cc;
    case 2:
        return MailingSplit::Shown::Bcc;
    default:
        return MailingSplit::Shown::To;
    }
}

// Brings the controls in line with m_lists and the mailing. The signals stay muted until the
// switches and slider are set, then the table restarts at page 1.
void RecipientsTab::showTab4()
{
    m_updating = true;
    handleSegControlSendType();
    m_maxLabel->setText(localizedOr("compose-max-number-email", "compose-max-number") + QLatin1Char(':'));
    m_copy->setEnabled(m_lists.total() > 0);

    // The send type shown: the current one while its list has addresses,
    // else the next one that has.
    if (m_mailing.allAsBcc()) {
        m_currentSentType = 2;
    } else {
        const qint64 sizes[3] = {m_lists.to.size(), m_lists.cc.size(), m_lists.bcc.size()};
        // For each send type, the other two in the order they are tried. With Cc (1) current and
        // sizes 0, 0 and 3, the row {0, 2} skips To and picks Bcc. If all three are empty, the
        // type stays as it is.
        static const int order[3][2] = {{1, 2}, {0, 2}, {0, 1}};
        if (sizes[m_currentSentType] == 0) {
            for (int candidate : order[m_currentSentType]) {
                if (sizes[candidate] > 0) {
                    m_currentSentType = candidate;
                    break;
                }
            }
        }
    }
    if (QAbstractButton *button = m_sendTypes->button(int(m_currentSentType)))
        button->setChecked(true);

    // Fewer than two recipients cannot be split, so the switch is turned off in the mailing object
    // and disabled; updateColumn is not called for this.
    if (m_lists.total() < 2)
        m_mailing.setSplitOn(false);
    m_split->setEnabled(m_lists.total() >= 2);
    m_split->setChecked(m_mailing.splitOn());
    m_allBcc->setChecked(m_mailing.allAsBcc());
    applySliderState();
    m_updating = false;

    m_currentPage = 1;
    handleRecipientTable();
}

// Shows the slider only while the split is on, and fits the maximum to the number of counted
// recipients. Below two recipients the slider and the maximum are left untouched.
void RecipientsTab::applySliderState()
{
    const bool on = m_mailing.splitOn();
    m_maxLabel->setVisible(on);
    m_slider->setVisible(on);
    m_maxText->setVisible(on);
    const qint64 m = counted();
    if (m >= 2) {
        const MailingSplit::Slider slider = MailingSplit::sliderFor(m, m_mailing.maxNumber());
        m_mailing.setMaxNumber(slider.maxNumber);
        // showTab4 calls this with the flag already raised; restoring the earlier value instead of
        // plain false keeps that caller's guard up.
        const bool updating = m_updating;
        m_updating = true;
        // n ticks leave n - 1 gaps on the 0 to 100 scale: 5 ticks give 100 / 4 = 25. A single tick
        // would divide by zero and gets 100, and more than 101 ticks would round down to 0 and are
        // held at 1.
        m_slider->setTickInterval(slider.ticks > 1 ? std::max(1, 100 / (slider.ticks - 1)) : 100);
        m_slider->setValue(slider.position);
        m_updating = updating;
    }
    m_maxText->setText(QString::number(m_mailing.maxNumber()));
}

// Labels each button with its address count and disables the empty ones. With all-as-Bcc, To and
// Cc count 0 and Bcc takes the size of the combined list, so only Bcc can be clicked.
void RecipientsTab::handleSegControlSendType()
{
    const bool active = m_toolBox.activeCcBcc();
    const QString bccWord = localizedOr("person-bcc-short", "person-bcc");
    const QString words[3] = {localized("person-to"), localized("person-cc"), bccWord};
    const qint64 counts[3] = {m_mailing.allAsBcc() ? 0 : m_lists.to.size(), m_mailing.allAsBcc() ? 0 : m_lists.cc.size(),
                              m_mailing.allAsBcc() ? m_lists.all.size() : m_lists.bcc.size()};
    for (int type = 0; type < 3; ++type) {
        QPushButton *button = sendTypeButton(type);
        button->setText(QStringLiteral("%1 (%2)").arg(words[type]).arg(counts[type]));
        button->setEnabled(counts[type] > 0);
        button->setVisible(active);
    }
    m_helpCcBcc->setVisible(active);
}

// Redraws everything that depends on the split, the send type or the page. The other methods
// change their state first and then call this.
void RecipientsTab::handleRecipientTable()
{
    const MailingSplit::Settings settings = splitSettings();
    const qint64 emails = MailingSplit::numberOfEmails(m_lists, settings);
    // m_lastNumberOfEmails starts at -1, so the first pass reports even a count of 0; later passes
    // report only a change.
    if (emails != m_lastNumberOfEmails) {
        m_lastNumberOfEmails = emails;
        if (m_numberOfEmailsChanged)
            m_numberOfEmailsChanged(emails);
    }
    const qint64 pages = MailingSplit::numberOfPages(m_lists, settings);
    m_previous->setVisible(pages > 1);
    m_next->setVisible(pages > 1);
    m_pageText->setVisible(pages > 1);
    // Callers may leave the page out of range: page 5 becomes 3 when a new split leaves 3 pages.
    // The inner max keeps the upper bound at 1 when there are no pages, because std::clamp must
    // not get an upper bound below the lower one.
    m_currentPage = std::clamp<qint64>(m_currentPage, 1, std::max<qint64>(1, pages));
    m_previous->setEnabled(m_currentPage > 1);
    m_next->setEnabled(m_currentPage < pages);
    m_pageText->setText(QStringLiteral("%1/%2").arg(m_currentPage).arg(pages));
    // Narrows what handleSegControlSendType set: the help button is also hidden while To is the
    // current type.
    m_helpCcBcc->setVisible(m_toolBox.activeCcBcc() && m_currentSentType != 0);

    const MailingSplit::Shown shown = shownList();
    // Entry 0 of the duplicates belongs to the combined list, 1 to To, 2 to Cc and 3 to Bcc. Bcc
    // chosen as a send type reads entry 2 + 1 = 3, while Bcc under all-as-Bcc holds everyone and
    // reads entry 0.
    const qsizetype duplicateList = shown == MailingSplit::Shown::All || shown == MailingSplit::Shown::Bcc && m_mailing.allAsBcc()
                                        ? 0
                                        : qsizetype(m_currentSentType) + 1;
    const qsizetype duplicates = m_lists.duplicates.value(duplicateList).size();
    m_duplicates->setVisible(duplicates > 0);
    m_duplicates->setText(duplicates == 1 ? localized("mailing-duplicate")
                                          : localized("mailing-duplicates").arg(duplicates));
    // Must come after the clamp above, since it takes the entries of m_currentPage.
    m_table->setEntries(MailingSplit::pageEntries(m_lists, settings, shown, m_currentPage));
}

void RecipientsTab::pageScrollChanged(int segment)
{
    // May step one past either end; handleRecipientTable clamps the page before it is used.
    m_currentPage += segment == 0 ? -1 : 1;
    handleRecipientTable();
}

void RecipientsTab::sendTypeChanged(int type)
{
    if (type < 0 || type > 2)
        return;
    m_currentSentType = type;
    // Only a choice made here is remembered for the next window; the switch to a filled list in
    // showTab4 is not stored.
    StoredFormats::writeUserDefaultsIntValue(sentTypeKey, type);
    handleRecipientTable();
}

void RecipientsTab::switchSplitChanged(bool on)
{
    // The mailing must have the new state before applySliderState reads it. That call may also
    // adjust the maximum, which splitChanged then stores along with the switch.
    m_mailing.setSplitOn(on);
    applySliderState();
    splitChanged();
}

// Turns the position into a maximum and that back into the position of the nearest valid step,
// then moves the slider there.
void RecipientsTab::sliderMaxRecipientsChanged(int position)
{
    const qint64 m = counted();
    if (m < 2)
        return;
    const qint64 maximum = MailingSplit::maximumForPosition(m, position);
    // The slider stops on its ticks only.
    const MailingSplit::Slider snapped = MailingSplit::sliderFor(m, maximum);
    // setValue fires valueChanged again; the flag stops this method from calling itself.
    m_updating = true;
    m_slider->setValue(snapped.position);
    m_updating = false;
    // Dragging within the same step leaves the maximum unchanged, so nothing is written or
    // redrawn.
    if (snapped.maxNumber == m_mailing.maxNumber())
        return;
    m_mailing.setMaxNumber(snapped.maxNumber);
    m_maxText->setText(QString::number(snapped.maxNumber));
    splitChanged();
}

void RecipientsTab::splitChanged()
{
    // The switch and the maximum share one column, so a change of either writes both.
    m_store.updateColumn(m_mailing.runNr(), MailingStore::Column::Split,
                         MailingFormats::splitString(m_mailing.splitOn(), m_mailing.maxNumber()));
    handleRecipientTable();
}

void RecipientsTab::switchAllBccChanged(bool on)
{
    m_mailing.setAllAsBcc(on);
    m_store.updateColumn(m_mailing.runNr(), MailingStore::Column::AllAsBcc, qint64(on ? 1 : 0));
    // The switch changes the counts, the enabled buttons, the slider's range of steps and the list
    // shown, so the whole tab is set up again, from page 1.
    showTab4();
}

void RecipientsTab::buttonCopyPressed()
{
    m_table->copyRecipients();
}
