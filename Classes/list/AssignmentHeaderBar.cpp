/*
 * Makes the bar and its children on the first show and later only toggles their visibility, so the
 * widgets and their connections outlive a single mode. Clicks leave through the two std::function
 * members, which are looked up at the moment of the click and may be unset. Before the first show
 * the other methods find null pointers and do nothing.
 */
#include "list/AssignmentHeaderBar.h"

#include "core/GlobalLoc.h"
#include "ui/NamedImage.h"

AssignmentHeaderBar::AssignmentHeaderBar(QObject *parent)
    : QObject(parent)
{
}

AssignmentHeaderBar::~AssignmentHeaderBar()
{
    // The content view is the bar's Qt parent and may destroy it first; the QPointer is null then
    // and the delete does nothing.
    delete m_viewHeader.data();
}

bool AssignmentHeaderBar::isShown() const
{
    // isHidden tells whether the bar itself was hidden, so it counts as shown even while its
    // window is not on screen.
    return m_viewHeader && !m_viewHeader->isHidden();
}

void AssignmentHeaderBar::build(QWidget *contentView)
{
    m_viewHeader = new SCGradiantView(contentView);
    m_buttonHeaderDone = new SCButtonAction(QRectF(), m_viewHeader);
    m_buttonHeaderDone->setText(GlobalLoc::localized(QStringLiteral("Done")));
    m_buttonHeaderDone->sizeToFit();
    // This keeps Tab and clicks from focusing the button; the explicit setFocus in show() still
    // works.
    m_buttonHeaderDone->setFocusPolicy(Qt::NoFocus);
    m_buttonHeaderDone->setDefault(true);
    connect(m_buttonHeaderDone, &QPushButton::clicked, this, [this] {
        if (donePressed)
            donePressed();
    });
    m_textHeader = new SCTextField(QRectF(), m_viewHeader);
    m_textChangeAll = new SCTextField(QRectF(), m_viewHeader);
    m_textChangeAll->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_textChangeAll->setLinebreakMode(SCTextField::LineBreakMode::TruncateMiddle);
    // The field elides its string value again on every resize; a text set
    // past it would be lost at the first layout.
    m_textChangeAll->setStringValue(GlobalLoc::localized(QStringLiteral("area-change-all")));
    const auto makeButton = [this](Tag tag, const char *image) {
        auto *button = new SCButtonImage(QRectF(), m_viewHeader);
        button->setProperty("tag", int(tag));
        button->setIcon(NamedImage::icon(QString::fromLatin1(image)));
        // The switch image fills the button and its word sits on it; at the
        // default icon size the word stood on the grey bar instead.
        button->setIconSize(QSize(48, 28));
        connect(button, &QPushButton::clicked, this, [this, tag] {
            if (allOnOffPressed)
                allOnOffPressed(tag == AllOnTag);
        });
        return button;
    };
    m_buttonAllOn = makeButton(AllOnTag, "buttonOnSmall");
    m_buttonAllOff = makeButton(AllOffTag, "buttonOffSmall");
}

void AssignmentHeaderBar::show(QWidget *contentView, const QString &title)
{
    // While a bar exists the passed content view is ignored. If the old view took the bar with it,
    // a new one is built here.
    if (!m_viewHeader)
        build(contentView);
    m_textHeader->setText(title);
    // An earlier setAllOnOffShown(false) would otherwise still hold, so a caller that wants no
    // switches must hide them after this call.
    m_textChangeAll->show();
    m_buttonAllOn->show();
    m_buttonAllOff->show();
    m_viewHeader->show();
    m_viewHeader->raise();
    m_buttonHeaderDone->setFocus();
}

void AssignmentHeaderBar::hide()
{
    if (m_viewHeader)
        m_viewHeader->hide();
}

void AssignmentHeaderBar::setAllOnOffEnabled(bool enabled)
{
    if (m_buttonAllOn)
        m_buttonAllOn->setEnabled(enabled);
    if (m_buttonAllOff)
        m_buttonAllOff->setEnabled(enabled);
}

void AssignmentHeaderBar::setAllOnOffShown(bool shown)
{
    for (QWidget *widget : {static_cast<QWidget *>(m_textChangeAll), static_cast<QWidget *>(m_buttonAllOn),
                            static_cast<QWidget *>(m_buttonAllOff)})
        if (widget)
            widget->setVisible(shown);
}

void AssignmentHeaderBar::arrangeButtonOnOff(qint64 sizeValueList, bool dark)
{
    // One test is enough, as build makes all the children together.
    if (!m_viewHeader)
        return;
    QFont font = m_buttonAllOn->font();
    font.setBold(true);
    // Zoom steps up to 2 get 12 points, step 3 and above 13.
    font.setPointSizeF(sizeValueList <= 2 ? 12 : 13);
    m_buttonAllOn->setAttributedTitle(GlobalLoc::localized(QStringLiteral("area-on")), Qt::white, Qt::AlignCenter, &font);
    m_buttonAllOff->setAttributedTitle(GlobalLoc::localized(QStringLiteral("area-off")),
                                       dark ? QColor(Qt::white) : QColor(Qt::gray), Qt::AlignCenter, &font);
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    m_textHeader->setTextColor(text);
    m_textChangeAll->setTextColor(text);
}
