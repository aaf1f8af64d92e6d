/*
 * Shows a message box with a title, a text and a list of buttons, and reports the pressed button
 * to a delegate by its index. show() only schedules the run; the event loop later calls runAlert,
 * which builds a QMessageBox, blocks until it is answered and then calls the delegate. Buttons are
 * numbered in the order they were added but displayed with the cancel button last, so the display
 * position is mapped back to the index. A panel titled as the mailing log shows its message in a
 * text area instead.
 */
#include "list/AlertPanel.h"

#include "core/GlobalLoc.h"
#include "kit/KitAlertDelegate.h"
#include "kit/KitFont.h"
#include "kit/KitScreen.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

namespace {
// Keeps Escape from answering a box with a single button: that button stands
// for Return only.
class EscapeBlocker : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

AlertPanel::AlertPanel(const QString &title, const QString &message, KitAlertDelegate *delegate,
                       const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
    : KitView(QRectF()), m_title(title), m_message(message)
{
    setDelegate(delegate);
    // The cancel button is added first and so gets index 0. With "No" as cancel and "Yes" and
    // "Later" as others, the indexes are No 0, Yes 1, Later 2, and buttonOrder gives 1, 2, 0.
    if (!cancelButtonTitle.isEmpty())
        m_cancelButtonIndex = addButtonWithTitle(cancelButtonTitle);
    for (const QString &other : otherButtonTitles)
        addButtonWithTitle(other);
}

void AlertPanel::setDelegate(KitAlertDelegate *delegate)
{
    m_delegate = delegate;
    // The mask of answered calls is read once, here. Without a delegate it is 0, so testing a bit
    // before each call also covers the null pointer.
    m_delegateHas = delegate ? delegate->answers() : 0;
}

qint64 AlertPanel::addButtonWithTitle(const QString &title)
{
    m_buttonTitles.append(title);
    return m_buttonTitles.size() - 1;
}

QString AlertPanel::buttonTitleAtIndex(qint64 index) const
{
    return index >= 0 && index < m_buttonTitles.size() ? m_buttonTitles.at(index) : QString();
}

QList<qint64> AlertPanel::buttonOrder() const
{
    QList<qint64> order;
    for (qint64 i = 0; i < m_buttonTitles.size(); ++i) {
        if (i != m_cancelButtonIndex)
            order.append(i);
    }
    if (m_cancelButtonIndex >= 0 && m_cancelButtonIndex < m_buttonTitles.size())
        order.append(m_cancelButtonIndex);
    return order;
}

bool AlertPanel::isLogPanel() const
{
    // The log is recognised by its translated title alone; an empty title never counts, even if
    // the translation is empty too.
    return !m_title.isEmpty() && m_title == GlobalLoc::text(QStringLiteral("mailing-log"));
}

float AlertPanel::logAreaHeight(double visibleScreenHeight)
{
    // Leaves 200 of the screen height for the rest of the box and stops at 1000: a height of 900
    // gives 700, and 1400 gives 1000.
    return std::min(float(visibleScreenHeight) - 200.0f, 1000.0f);
}

bool AlertPanel::logNeedsScrollView(double areaHeight, double textHeight)
{
    // Text exactly as high as the area counts as needing to scroll.
    return !(areaHeight > textHeight);
}

AlertPanel::~AlertPanel()
{
    // A caller may let go of the panel right after show(): the alert still
    // comes up, and the delegate still hears the answer, through a panel of
    // the same content that looks after itself.
    if (!m_runPending)
        return;
    // All titles go in as other buttons, which keeps their indexes; passing the cancel title
    // separately would move it to the front. The cancel index is then copied over. scheduleRun is
    // used and not show(), so the delegate does not get willPresent twice. The delegate's later
    // calls receive the successor as their panel.
    auto *successor = new AlertPanel(m_title, m_message, m_delegate, QString(), m_buttonTitles);
    successor->m_delegateHas = m_delegateHas;
    successor->m_cancelButtonIndex = m_cancelButtonIndex;
    successor->scheduleRun();
}

void AlertPanel::show()
{
    if (m_delegateHas & KitAlertDelegate::WillPresent)
        m_delegate->willPresentAlertView(this);
    scheduleRun();
}

void AlertPanel::scheduleRun()
{
    m_runPending = true;
    // The panel may be gone when the timer fires; the guarded pointer then makes the call do
    // nothing.
    QPointer<AlertPanel> self(this);
    QTimer::singleShot(0, [self] {
        if (!self)
            return;
        // Cleared before the box runs, so a panel destroyed while its box is open does not start a
        // successor and ask again.
        self->m_runPending = false;
        self->runAlert();
    });
}

QMessageBox *AlertPanel::makeBox(QList<qint64> &order, QList<QAbstractButton *> &buttons)
{
    auto *box = new QMessageBox;
    box->setWindowModality(Qt::ApplicationModal);
    box->setIcon(QMessageBox::NoIcon);
    if (!m_title.isEmpty())
        box->setText(m_title);
    const bool log = isLogPanel();
    if (!m_message.isEmpty() && !log)
        box->setInformativeText(m_message);

    // The two lists stay parallel: buttons[i] belongs to the title at index order[i]. runAlert
    // relies on this to turn a click into an index.
    order = buttonOrder();
    for (qint64 index : std::as_const(order))
        buttons.append(box->addButton(m_buttonTitles.at(index), QMessageBox::ActionRole));
    // Return presses the first button in display order, which is the cancel button only when there
    // is no other.
    if (!buttons.isEmpty())
        box->setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    const bool hasCancel = m_cancelButtonIndex >= 0 && m_cancelButtonIndex < m_buttonTitles.size();
    // Escape answers only when a cancel button stands beside others; it is last in display order.
    // Otherwise the key is swallowed, also for several buttons without a cancel button, since Qt
    // would let Escape press a lone button.
    if (buttons.size() > 1 && hasCancel)
        box->setEscapeButton(buttons.last());
    else
        box->installEventFilter(new EscapeBlocker(box));
    if (log)
        addLogArea(box);
    return box;
}

void AlertPanel::addLogArea(QMessageBox *box)
{
    const float areaHeight = logAreaHeight(KitScreen::visibleFrame().height());
    auto *text = new QPlainTextEdit(box);
    text->setObjectName(QStringLiteral("alertLog"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(KitFont::monospacedSystemFont(13));
    text->setPlainText(m_message);
    text->setFrameShape(QFrame::NoFrame);

    // The size the unwrapped text takes.
    QTextDocument measure;
    // A separate document is measured because the one inside QPlainTextEdit gives its height in
    // lines, not pixels. Font and margin must match the text area or the fixed size below would
    // not fit.
    measure.setDefaultFont(text->font());
    measure.setPlainText(m_message);
    measure.setDocumentMargin(text->document()->documentMargin());
    const QSizeF textSize(measure.idealWidth(), measure.size().height());
    if (logNeedsScrollView(areaHeight, textSize.height())) {
        text->setFixedSize(700, int(areaHeight));
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        // Rounded up with 4 spare pixels, so both scroll bars can stay off: 412.3 by 95.1 becomes
        // 417 by 100.
        text->setFixedSize(int(std::ceil(textSize.width())) + 4, int(std::ceil(textSize.height())) + 4);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    // Below the texts, above the buttons.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    auto *buttons = box->findChild<QDialogButtonBox *>();
    if (!grid || !buttons)
        return;
    // The button box is taken out and put back one row lower to make room: in a grid of 3 rows the
    // log goes to row 3 and the buttons to row 4.
    grid->removeWidget(buttons);
    const int row = grid->rowCount();
    grid->addWidget(text, row, 0, 1, grid->columnCount());
    grid->addWidget(buttons, row + 1, 0, 1, grid->columnCount());
}

void AlertPanel::runAlert()
{
    QList<qint64> order;
    QList<QAbstractButton *> buttons;
    QMessageBox *box = makeBox(order, buttons);
    // Sent before exec(), which does not return until the box is closed.
    if (m_delegateHas & KitAlertDelegate::DidPresent)
        m_delegate->didPresentAlertView(this);

    // exec() runs its own event loop, in which the panel can be deleted. The box has no parent and
    // outlives it, so it is read and released before the check for the panel.
    QPointer<AlertPanel> self(this);
    box->exec();
    const qsizetype pressed = buttons.indexOf(box->clickedButton());
    // Stays -1 when the box closes without one of the listed buttons; the delegate then hears
    // nothing.
    qint64 index = -1;
    if (pressed >= 0 && pressed < order.size())
        index = order.at(pressed);
    box->deleteLater();
    if (!self)
        return;
    if (index >= 0) {
        if (m_delegateHas & KitAlertDelegate::ClickedButtonAtIndex)
            m_delegate->alertViewClickedButtonAtIndex(this, index);
        if (m_delegateHas & KitAlertDelegate::WillDismissWithButtonIndex)
            m_delegate->alertViewWillDismissWithButtonIndex(this, index);
        if (m_delegateHas & KitAlertDelegate::DidDismissWithButtonIndex)
            m_delegate->alertViewDidDismissWithButtonIndex(this, index);
    }
    // A panel without a parent widget has no owner to rely on and deletes itself once answered, as
    // a successor must; one with a parent is left to it.
    if (self && !parentWidget())
        deleteLater();
}
