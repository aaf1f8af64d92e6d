/*
 * Builds the header of a person pane as two stacked blocks of absolutely placed views.
 * buildHeader() drives it: addPhotoBlock() lays out the photo with its ring, button and edit
 * caption and returns the block's lower edge, which addNameBlock() takes as its top when the mode
 * is 0. The view starts with height 0 and gets its real frame only at the end, from the lower edge
 * reached. The static functions keep the arithmetic and text rules apart from the views, and a
 * missing tool box or person is replaced by defaults such as zoom 4.
 */
#include "person/PersonHeaderView.h"

#include "contacts/NameDisplaySettings.h"
#include "contacts/PersonObj.h"
#include "core/GlobalLoc.h"
#include "core/TextUtils.h"
#include "core/ToolBox.h"
#include "kit/KitButton.h"
#include "kit/KitFont.h"
#include "kit/KitImage.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "controls/ListView.h"
#include "controls/PaletteColor.h"
#include "person/PersonHeaderDelegate.h"

#include <cmath>

namespace {

constexpr double photoBlockHeight = 80;
constexpr double minimumHeaderHeight = 80;
constexpr double blockGap = 15;
constexpr qint64 ringTag = 13;

// Halves computed in single precision, as the layout was designed.
double floorHalf(double width)
{
    return std::floor(float(width) / 2.0f);
}

// The person's name as the list shows it, without the company: the header
// shows the company on a line of its own.
NameDisplaySettings headerNameSettings(const ToolBox *box)
{
    NameDisplaySettings settings;
    if (box) {
        settings.displayOrdering = box->displayOrdering();
        settings.defaultDisplayOrdering = box->defaultDisplayOrdering();
        settings.sortByLastName = box->sortByLastName();
    }
    settings.companyInList = false;
    return settings;
}

KitLabel *clearLabel(const QRectF &frame)
{
    auto *label = new KitLabel(frame);
    label->setBackgroundColor(PaletteColor::clearColor());
    return label;
}

} // namespace

PersonHeaderView::PersonHeaderView(double width, qint64 mode, const PersonObj *personObj, ListView *tableView,
                                   PersonHeaderDelegate *delegate, ToolBox *toolBox)
    : KitView(QRectF(0, 0, width, 0))
    , m_toolBox(toolBox)
    , m_delegate(delegate)
    , m_tableView(tableView)
    , m_personObj(personObj)
    , m_mainWidth(width)
    , m_mode(mode)
{
}

// Centres the square photo: width 300 at zoom 4 gives a side of 2 * 4 + 68 = 76 and x = floor(224
// / 2) = 112. The top is 25 when browsing and 11 when editing.
QRectF PersonHeaderView::photoFrame(double mainWidth, qint64 sizeValueList, qint64 mode)
{
    const double side = photoSide(sizeValueList);
    return QRectF(floorHalf(mainWidth - side), mode != 0 ? 11 : 25, side, side);
}

// Grows by one point for every three zoom steps: zoom 4 gives 1 + 24 = 25, zoom 6 gives 26.
double PersonHeaderView::nameFontSize(qint64 sizeValueList)
{
    return std::floor(double(sizeValueList) / 3) + 24;
}

QRectF PersonHeaderView::ringFrame(const QRectF &photo, bool retina)
{
    const double grow = retina ? 0.5 : 1;
    return photo.adjusted(-grow, -grow, grow, grow);
}

QString PersonHeaderView::detailsText(const QString &nickname, const QString &jobTitle, const QString &department,
                                      const QString &company, const QString &firstName, const QString &lastName)
{
    QString text;
    if (!nickname.isEmpty())
        text = QStringLiteral("“%1”").arg(nickname);
    // Job title and department share one line; with only one of them that one stands alone, and
    // with neither the line is left out.
    QString job;
    if (!jobTitle.isEmpty() && !department.isEmpty())
        job = QStringLiteral("%1 - %2").arg(jobTitle, department);
    else if (!jobTitle.isEmpty())
        job = jobTitle;
    else
        job = department;
    if (!job.isEmpty())
        text = QStringLiteral("%1\n%2").arg(text, job);
    if ((!firstName.isEmpty() || !lastName.isEmpty()) && !company.isEmpty())
        text = QStringLiteral("%1\n%2").arg(text, company);
    // Lines are joined with a newline in front, so without a nickname the text begins with one:
    // "\nChef" becomes "Chef".
    if (text.size() >= 3 && text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    return text;
}

void PersonHeaderView::buildHeader()
{
    const double photoBottom = addPhotoBlock();
    double bottom = photoBottom;
    if (m_mode == 0)
        bottom = addNameBlock(photoBottom);
    setFrame(QRectF(0, 0, m_mainWidth, std::max(bottom, minimumHeaderHeight)));
}

double PersonHeaderView::addPhotoBlock()
{
    const qint64 zoom = m_toolBox ? m_toolBox->sizeValueList() : 4;
    const bool editing = m_mode != 0;
    auto *block = new KitView(QRectF(0, 0, m_mainWidth, photoBlockHeight));
    block->setBackgroundColor(PaletteColor::clearColor());
    addSubview(block);

    const QRectF frame = photoFrame(m_mainWidth, zoom, m_mode);
    m_photoButton = new KitButton(frame);
    // While browsing, the button shows only for a person with a photo; while editing it is visible
    // in either case.
    m_photoButton->setHidden(!editing && (!m_personObj || m_personObj->profilePhoto() == 0));
    // The handler holds a copy of the raw pointer, so the delegate has to live as long as the
    // button can be pressed.
    PersonHeaderDelegate *delegate = m_delegate;
    m_photoButton->addTarget(KitControl::TouchUpInside, [delegate](KitControl *sender) {
        if (delegate)
            delegate->buttonPhotoPressed(static_cast<KitButton *>(sender));
    });
    block->addSubview(m_photoButton);

    // Added before the photo, the ring lies under it and only its thin rim shows. Without a tool
    // box the appearance is unknown and there is no ring.
    if (m_toolBox && !m_toolBox->darkMode()) {
        auto *ring = new KitView(ringFrame(frame, m_toolBox->retina()));
        ring->setTag(ringTag);
        ring->setBackgroundColor(PaletteColor::colorWithRed(0.87, 0.8588, 0.8549, 1));
        ring->setCornerRadius(ring->frame().height() / 2);
        ring->setClipsToBounds(true);
        block->addSubview(ring);
    }

    auto *photo = new KitImageView(frame);
    photo->setCornerRadius(frame.height() / 2);
    photo->setClipsToBounds(true);
    const QImage image = m_personObj ? m_personObj->photo() : QImage();
    if (!image.isNull()) {
        photo->setContentMode(KitContentMode::ScaleAspectFill);
        photo->setImage(image);
    } else {
        // Without a person the placeholder is that of a person. m_placeholderName stays empty when
        // a real photo is shown.
        const bool person = !m_personObj || m_personObj->isPerson();
        m_placeholderName = person ? QStringLiteral("photoFramelessMac") : QStringLiteral("photoCompanyFramelessMac");
        photo->setImage(KitImage::named(m_placeholderName));
    }
    block->addSubview(photo);

    if (editing) {
        const double side = frame.width();
        KitLabel *label = nullptr;
        if (!image.isNull()) {
            // Over an existing photo the caption sits in the lower part: with side 76 it is 60
            // wide and begins 46 below the photo's top.
            label = clearLabel(QRectF(frame.x() + 8, frame.y() + side - 30, side - 16, 21));
            label->setText(GlobalLoc::localized(QStringLiteral("edit")));
            label->setFont(KitFont::boldSystemFont(16));
            label->setNumberOfLines(1);
            label->setMinimumScaleFactor(0.5);
        } else {
            label = clearLabel(QRectF(frame.x() + 10, frame.y(), side - 20, side));
            label->setText(GlobalLoc::localized(QStringLiteral("add photo")));
            label->setFont(KitFont::boldSystemFont(13));
            label->setNumberOfLines(3);
            label->setLineBreakMode(KitLabel::TruncateTail);
            label->setMinimumScaleFactor(0.7);
        }
        label->setTextAlignment(Qt::AlignCenter);
        label->setAdjustsFontSizeToFitWidth(true);
        if (m_toolBox)
            label->setTextColor(m_toolBox->titleColor());
        block->addSubview(label);
    }

    // The photo and the caption were added after the button and cover it, so it has to come to the
    // front to receive the clicks.
    block->bringSubviewToFront(m_photoButton);
    // At zoom 4 in browse mode the lower edge is 25 + 76 + 15 = 116, which becomes the top of the
    // name block.
    block->setFrame(QRectF(0, 0, m_mainWidth, frame.y() + frame.height() + blockGap));
    return block->frame().bottom();
}

double PersonHeaderView::addNameBlock(double top)
{
    const double posX = m_toolBox ? m_toolBox->defPosX() : 15;
    const qint64 zoom = m_toolBox ? m_toolBox->sizeValueList() : 4;
    const double width = m_mainWidth - 2 * posX;
    auto *block = new KitView(QRectF(0, 0, width, photoBlockHeight));
    block->setBackgroundColor(PaletteColor::clearColor());
    addSubview(block);

    // The label starts without a frame: font, wrapping and text are set first, because the
    // measured size depends on them.
    m_nameLabel = clearLabel(QRectF());
    m_nameLabel->setFont(KitFont::systemFont(nameFontSize(zoom)));
    m_nameLabel->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_nameLabel->setNumberOfLines(0);
    m_nameLabel->setLineBreakMode(KitLabel::WordWrap);
    if (m_toolBox)
        m_nameLabel->setTextColor(m_toolBox->textColorUiDefault());
    m_nameLabel->setText(m_personObj ? m_personObj->displayName(headerNameSettings(m_toolBox)) : QString());
    // 9999 stands for unlimited height, so a long name wraps within the width and the label grows
    // downwards.
    const QSizeF name = TextUtils::myLabelSize(m_nameLabel, QSizeF(width, 9999));
    m_nameLabel->setFrame(QRectF(posX, 0, width, name.height()));
    block->addSubview(m_nameLabel);

    const NameObj names = m_personObj ? m_personObj->names() : NameObj();
    const QString details = detailsText(names.nickname(), names.jobTitle(), names.department(), names.company(),
                                        names.firstName(), names.lastName());
    m_detailsLabel = clearLabel(QRectF());
    m_detailsLabel->setFont(KitFont::systemFont(15));
    m_detailsLabel->setNumberOfLines(0);
    m_detailsLabel->setLineBreakMode(KitLabel::WordWrap);
    m_detailsLabel->setTextColor(PaletteColor::systemGrayColor());
    m_detailsLabel->setText(details);
    // The details start where the centred name starts.
    const double indent = floorHalf(width - name.width());
    // With width 270 and a name 100 wide the indent is 85, which leaves 185 for the details. The
    // name must therefore be measured first.
    const QSizeF detailsSize = TextUtils::myLabelSize(m_detailsLabel, QSizeF(width - indent, 9999));
    m_detailsLabel->setFrame(QRectF(posX + indent, name.height() - 2, width - indent, detailsSize.height()));
    block->addSubview(m_detailsLabel);

    // With no details the name alone sets the height, whatever size the empty label was measured
    // at.
    const double height = details.isEmpty() ? m_nameLabel->frame().bottom() : m_detailsLabel->frame().bottom();
    block->setFrame(QRectF(0, top, m_mainWidth, height + blockGap));
    return block->frame().bottom();
}
