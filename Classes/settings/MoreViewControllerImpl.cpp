/*
 * Shows a scrolling page with three buttons, the version text and, below them, the list of an
 * AppsViewController. viewDidLoad() sets up the scroll view and a separate scroll bar;
 * handleFooterView() makes the page inside and can be run again, which is how a change of
 * appearance gets its new fonts and colours. The bar and the scroll view are kept in step both
 * ways: a scroll ends in updateScroller(), a use of the bar in scrollToY(). Without a ToolBox the
 * help and feedback buttons do nothing.
 */
#include "settings/MoreViewControllerImpl.h"

#include "core/AppCommands.h"
#include "core/GlobalLoc.h"
#include "core/TextUtils.h"
#include "core/ToolBox.h"
#include "kit/KitButton.h"
#include "kit/KitFont.h"
#include "kit/KitImage.h"
#include "controls/PaletteColor.h"
#include "settings/AppsViewController.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <optional>

namespace {

// Three buttons of this width stand at x 9, 165 and 321, which leaves 10 points between them.
constexpr double buttonWidth = 146;
constexpr double buttonHeight = 44;

// Every word of the text begins with a capital letter.
QString capitalisedWords(const QString &text)
{
    QString out = text;
    bool start = true;
    // Only the first character of the text or after a space can change: "3d maps for you" becomes
    // "3d Maps For You", since the digit already uses up the start of its word.
    for (QChar &c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}

// A button with a caption under its title: both are drawn inside the
// button, the title in its upper part and the caption clear of its border.
class CaptionedButton : public KitButton
{
public:
    CaptionedButton(const QRectF &frame, const QString &title, const QString &caption)
        : KitButton(frame)
        , m_title(title)
        , m_caption(caption)
    {
        // The base button is not given the title, because drawRect() draws it here, so the name
        // for accessibility has to be set separately.
        setAccessibleName(title);
    }

    QString title() const { return m_title; }

protected:
    void drawRect(QPainter &painter, const QRectF &rect) override
    {
        KitButton::drawRect(painter, rect);
        KitColor color = titleColorForState(state());
        if (color.isNull())
            color = KitColor(QColor(Qt::white));
        painter.save();
        painter.setFont(titleFont());
        painter.setPen(QPen(color.brushForPainter(painter), 1));
        // The title sits at the bottom of the band from y 3 to 25 and the caption at the top of
        // the one from 25 to 39, so the two stay close together; in a button 44 high 5 points
        // remain below. The 6 points at each side are the 12 that makeButton() takes off the width
        // when it fits the title.
        painter.drawText(QRectF(rect.x() + 6, rect.y() + 3, rect.width() - 12, 22), Qt::AlignHCenter | Qt::AlignBottom,
                         m_title);
        painter.setFont(KitFont::boldSystemFont(11));
        painter.setPen(PaletteColor::darkGrayColor().toQColor());
        painter.drawText(QRectF(rect.x() + 6, rect.y() + 25, rect.width() - 12, 14), Qt::AlignHCenter | Qt::AlignTop,
                         m_caption);
        painter.restore();
    }

private:
    QString m_title;
    QString m_caption;
};

} // namespace

MoreViewControllerImpl::MoreViewControllerImpl(QObject *parent)
    : KitViewController(parent)
{
}

MoreViewControllerImpl::~MoreViewControllerImpl()
{
    // The scroll bar sits in the host's window, not in the toolkit view.
    delete m_scrollerVertical.data();
}

bool MoreViewControllerImpl::darkMode() const
{
    return m_toolBox && m_toolBox->darkMode();
}

void MoreViewControllerImpl::viewDidLoad()
{
    const double width = m_uiWindow ? m_uiWindow->frame().width() : view()->frame().width();
    const double height = m_uiWindow ? m_uiWindow->frame().height() : view()->frame().height();
    m_scrollView = new KitScrollView(QRectF(5, 0, width - 5, height));
    m_scrollView->setBackgroundColor(KitColor());
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(m_scrollView);
    connect(m_scrollView, &KitScrollView::didScroll, this, [this] { updateScroller(); });

    m_scrollerVertical = new SCScroller(QRectF(width - scrollerWidth, 0, scrollerWidth, height));
    if (m_kitView) {
        // The view from viewBackAlways() is raised first, so that the bar itself lies above it.
        m_scrollerVertical->viewBackAlways()->setParent(m_kitView);
        m_scrollerVertical->setParent(m_kitView);
        m_scrollerVertical->viewBackAlways()->raise();
        m_scrollerVertical->raise();
    }
    m_scrollerVertical->setEnabled(true);
    connect(m_scrollerVertical, &SCScroller::scrollerAction, this, &MoreViewControllerImpl::scrollerVerticalChanged);

    handleFooterView();
    changeThemeMore(true);
    if (m_toolBox) {
        // A change of the desktop's scheme rebuilds the page on the next turn.
        connect(m_toolBox, &SharedBox::appearanceChanged, this, [this] {
            QTimer::singleShot(0, this, [this] { changeThemeMore(false); });
        });
    }
}

void MoreViewControllerImpl::windowDidResize()
{
    // Only the outer frames follow the window; the page inside keeps its width and its buttons
    // their places.
    if (!m_uiWindow || !m_scrollView)
        return;
    const double width = m_uiWindow->frame().width();
    const double height = m_uiWindow->frame().height();
    view()->setFrame(QRectF(0, 0, width, height));
    m_scrollView->setFrame(QRectF(5, 0, width - 5, height));
    m_scrollerVertical->setFrame(QRectF(width - scrollerWidth, 0, scrollerWidth, height));
    updateScroller();
}

// The page ---------------------------------------------------------------------------------------

KitButton *MoreViewControllerImpl::makeButton(const QRectF &frame, const QString &title, double smallestSize,
                                              const QString &caption, KitView *content)
{
    KitButton *button = caption.isEmpty() ? new KitButton(frame) : new CaptionedButton(frame, title, caption);
    button->setBackgroundImage(KitImage::named(QStringLiteral("buttonsBlue7")), KitControl::Normal);
    if (m_toolBox)
        button->setTitleColor(m_toolBox->colorBlue7(), KitControl::Normal);
    // The title takes the help button's font, down to its smallest size when
    // a long title needs it.
    QFont font = darkMode() ? KitFont::systemFont(15) : KitFont::boldSystemFont(15);
    // With a smallest size of 13 the title is measured at 15 and then at 14 against 146 - 12 = 134
    // points; when neither fits, 13 is taken without measuring.
    for (double size = 15; size > smallestSize; --size) {
        if (QFontMetricsF(KitFont::withSize(font, size)).horizontalAdvance(title) <= frame.width() - 12)
            break;
        font = KitFont::withSize(font, size - 1);
    }
    button->setTitleFont(font);
    if (caption.isEmpty())
        button->setTitle(title, KitControl::Normal);
    content->addSubview(button);
    m_buttons.append(button);
    return button;
}

QList<KitButton *> MoreViewControllerImpl::buttons() const
{
    QList<KitButton *> out;
    // A button deleted together with an old page leaves a null pointer here and is passed over.
    for (const QPointer<KitButton> &button : m_buttons) {
        if (button)
            out.append(button);
    }
    return out;
}

void MoreViewControllerImpl::handleFooterView()
{
    if (!m_scrollView)
        return;
    // The old page has to go first, or a rebuild would lay the new one over it.
    for (KitView *old : m_scrollView->subviews())
        old->removeAndRelease();
    m_buttons.clear();

    // The height of 370 is provisional; it is set again once the list's height is known.
    auto *content = new KitView(QRectF(0, 0, m_scrollView->frame().width(), 370));
    const QString email = GlobalLoc::localized(QStringLiteral("Email"));
    KitButton *help = makeButton(QRectF(9, 20, buttonWidth, buttonHeight),
                                 GlobalLoc::localized(QStringLiteral("help-title")), 14, QString(), content);
    KitButton *feedback = makeButton(QRectF(165, 20, buttonWidth, buttonHeight),
                                     GlobalLoc::text(QStringLiteral("more-feedback")), 14, email, content);
    KitButton *tell = makeButton(QRectF(321, 20, buttonWidth, buttonHeight),
                                 GlobalLoc::text(QStringLiteral("more-tell")), 13, email, content);
    // The help and feedback handlers keep this pointer as it is now, so a ToolBox set later
    // reaches them only with the next rebuild. It has to outlive the buttons.
    ToolBox *box = m_toolBox;
    help->addTarget(KitControl::TouchUpInside, [box](KitControl *) {
        if (box && box->appCommands())
            box->appCommands()->showHelp();
    });
    feedback->addTarget(KitControl::TouchUpInside, [box](KitControl *) {
        if (box && box->appCommands())
            box->appCommands()->buttonFeedbackPressed();
    });
    tell->addTarget(KitControl::TouchUpInside, [this](KitControl *) { buttonTellPressed(); });

    m_labelVersion = new KitLabel(QRectF(18, 75, 150, 60));
    m_labelVersion->setBackgroundColor(KitColor());
    m_labelVersion->setFont(KitFont::systemFont(13));
    m_labelVersion->setTextColor(darkMode() ? PaletteColor::lightGrayColor() : PaletteColor::blackColor());
    m_labelVersion->setNumberOfLines(4);
    m_labelVersion->setLineBreakMode(KitLabel::WordWrap);
    // The font, the line limit and the wrapping are set before this call because it measures the
    // text.
    labelVersionText();
    content->addSubview(m_labelVersion);
    content->setFrame(QRectF(0, 0, content->frame().width(), m_labelVersion->frame().y() + 60));

    m_appsViewController = std::make_unique<AppsViewController>();
    m_appsViewController->setToolBox(m_toolBox);
    m_appsViewController->setParmDelegate(this);
    m_appsViewController->setScrollView(m_scrollView);
    KitView *list = m_appsViewController->view();
    // The list starts at buttonsHeight whatever height the version text needs. A list 600 high
    // makes the content buttonsHeight + 610 high, with the last 10 points free.
    list->setFrame(QRectF(QPointF(12, buttonsHeight), list->frame().size()));
    content->addSubview(list);
    content->setFrame(QRectF(0, 0, content->frame().width(), buttonsHeight + list->frame().height() + 10));
    m_scrollView->addSubview(content);
    m_scrollView->setContentSize(content->frame().size());
    updateScroller();
}

QString MoreViewControllerImpl::versionLine(const QString &word, const QString &version, const QString &language)
{
    // The word "Version" and the version "5.1" give "Version 5.1" for "en" but "5.1 Version" for
    // "ja". The code has to match exactly: "zh-Hans" would get the first order.
    if (language == QLatin1String("ja") || language == QLatin1String("ko") || language == QLatin1String("zh"))
        return version + QLatin1Char(' ') + word;
    return word + QLatin1Char(' ') + version;
}

void MoreViewControllerImpl::labelVersionText()
{
    if (!m_labelVersion)
        return;
    const QString version = m_toolBox ? m_toolBox->versionString() : QString();
    const QStringList lines{GlobalLoc::localized(QStringLiteral("more-copyright")), TextUtils::productName(),
                            versionLine(GlobalLoc::text(QStringLiteral("Version")), version,
                                        GlobalLoc::localized(QStringLiteral("lang")))};
    m_labelVersion->setText(lines.join(QLatin1Char('\n')));
    const QRectF frame = m_labelVersion->frame();
    // 9999 serves as no limit in height, so the width alone decides the wrapping. Rounding up
    // keeps the last line from losing a fraction of a point.
    const double height = std::ceil(m_labelVersion->textSizeWithin(QSizeF(frame.width(), 9999)).height());
    m_labelVersion->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), height)));
}

// The recommendation -----------------------------------------------------------------------------

QUrl MoreViewControllerImpl::recommendationLink() const
{
    const QString appName = TextUtils::productName();
    // Both parts go in with a single arg() call, so a percent sign with a digit in the translated
    // text is not taken for a place to fill.
    const QString subject =
        QStringLiteral("%1 - %2").arg(capitalisedWords(GlobalLoc::text(QStringLiteral("app"))), appName);
    const QString body = QStringLiteral("%1 %2").arg(GlobalLoc::text(QStringLiteral("more-check-out")), appName);
    return TextUtils::mailToLink(QString(), subject, body);
}

void MoreViewControllerImpl::buttonTellPressed()
{
    QDesktopServices::openUrl(recommendationLink());
}

// Scrolling --------------------------------------------------------------------------------------

void MoreViewControllerImpl::updateScroller()
{
    // didScroll is connected before the scroll bar is made, so the bar may still be missing here.
    if (m_scrollerVertical && m_scrollView)
        m_scrollerVertical->followView(m_scrollView);
}

void MoreViewControllerImpl::scrollerVerticalChanged(SCScroller *scroller)
{
    if (!m_scrollView)
        return;
    const std::optional<double> offset =
        SCScroller::offsetForPart(scroller->hitPart(), scroller->doubleValue(), m_scrollView->contentSize().height(),
                                  m_scrollView->frame().height(), m_scrollView->contentOffset().y());
    // No value means that the part hit asks for no movement, and the page stays where it is.
    if (offset)
        scrollToY(*offset);
}

void MoreViewControllerImpl::scrollToY(double y)
{
    if (!m_scrollView)
        return;
    const QPointF target(m_scrollView->contentOffset().x(), y);
    m_scrollView->setContentOffset(target, false);
    // The offset is read back and asked for once more when it did not take. There is no third try,
    // so a target the scroll view refuses cannot cause a loop.
    if (m_scrollView->contentOffset() != target)
        m_scrollView->setContentOffset(target, false);
    updateScroller();
}

// Appearance ---------------------------------------------------------------------------------------

void MoreViewControllerImpl::changeThemeMore(bool withoutRebuild)
{
    // With true nothing happens: the fonts and colours that depend on dark mode are chosen while
    // handleFooterView() builds the page, so new ones need a new page.
    if (!withoutRebuild)
        handleFooterView();
}
