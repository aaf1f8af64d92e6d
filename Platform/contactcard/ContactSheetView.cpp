/*
 * Builds the widget tree that displays a contact sheet. setSheet stores a copy of the sheet and
 * has rebuild create new content from it, and the constructor does the same with the empty default
 * sheet. Text goes through textLabel, which records the labels in the lists that applyColours and
 * shownTexts later walk. Those lists hold plain pointers to labels owned by the current content
 * widget, so lists and content have to be replaced together.
 */
#include "contactcard/ContactSheetView.h"

#include "foundation/ShownText.h"

#include <QBuffer>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Gives an empty pixmap on any failure, which rebuild takes as "no photo". Otherwise the picture
// is scaled to fit a square of the given side with its proportions kept: 400 x 200 with side 96
// becomes 96 x 48.
QPixmap photoPixmap(const QByteArray &data, int side)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    // The size is asked for before read() decodes the pixels, so an oversized picture is turned
    // down without allocating its full image. A picture whose reader reports no size is turned
    // down as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > ContactSheetView::largestPhotoSide
        || size.height() > ContactSheetView::largestPhotoSide)
        return {};
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

ContactSheetView::ContactSheetView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll);
    rebuild();
}

void ContactSheetView::setSheet(const ContactSheet &sheet)
{
    m_sheet = sheet;
    rebuild();
}

// The label has no parent yet; the caller must put it into a layout of the content widget, which
// then owns it. Labels are listed in the order of creation, so creating them in display order is
// what keeps shownTexts in order.
QLabel *ContactSheetView::textLabel(const QString &text, bool secondary)
{
    auto *label = new QLabel;
    // Contact data is outside input: never rich text, never links.
    label->setTextFormat(Qt::PlainText);
    // The full text is in the card file; a label laying out megabytes would
    // hold the window.
    label->setText(ShownText::cut(text));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setOpenExternalLinks(false);
    m_texts.append(label);
    if (secondary)
        m_secondary.append(label);
    return label;
}

void ContactSheetView::rebuild()
{
    // The old labels are deleted with the old content in setWidget below, so the pointers to them
    // are dropped first.
    m_texts.clear();
    m_secondary.clear();
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(6);

    const QPixmap photo = photoPixmap(m_sheet.photo, photoSize);
    if (!photo.isNull()) {
        auto *image = new QLabel;
        image->setPixmap(photo);
        image->setAlignment(Qt::AlignHCenter);
        column->addWidget(image);
    }
    if (!m_sheet.name.isEmpty()) {
        QLabel *name = textLabel(m_sheet.name, false);
        QFont font = name->font();
        font.setPointSizeF(font.pointSizeF() * 1.6);
        font.setBold(true);
        name->setFont(font);
        name->setAlignment(Qt::AlignHCenter);
        column->addWidget(name);
    }
    if (!m_sheet.subtitle.isEmpty()) {
        QLabel *subtitle = textLabel(m_sheet.subtitle, true);
        subtitle->setAlignment(Qt::AlignHCenter);
        column->addWidget(subtitle);
    }

    // One grid for every section, so that all labels share one column.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const ContactSheetSection &section : std::as_const(m_sheet.sections)) {
        // A section takes a spacer row, a title row across both columns, then a row for each
        // entry. With two entries the first section fills grid rows 0 to 3, and the next spacer is
        // row 4.
        grid->setRowMinimumHeight(row++, 10);
        QLabel *title = textLabel(section.title, false);
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
        grid->addWidget(title, row++, 0, 1, 2);
        for (const ContactSheetRow &entry : section.rows) {
            QLabel *label = textLabel(entry.label, true);
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
            grid->addWidget(label, row, 0);
            QLabel *value = textLabel(entry.value, false);
            value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            grid->addWidget(value, row, 1);
            ++row;
        }
    }
    column->addLayout(grid);
    column->addStretch(1);
    // The scroll area takes ownership of the new content and deletes the widget it held before.
    m_scroll->setWidget(m_content);
    applyColours();
}

// Runs after each rebuild, because new labels lack the secondary colour, and again when the
// palette changes.
void ContactSheetView::applyColours()
{
    QPalette secondary = palette();
    secondary.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    for (QLabel *label : std::as_const(m_secondary))
        label->setPalette(secondary);
}

void ContactSheetView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColours();
}

QStringList ContactSheetView::shownTexts() const
{
    QStringList texts;
    // These are the texts as the labels hold them, after ShownText::cut.
    for (const QLabel *label : m_texts)
        texts.append(label->text());
    return texts;
}
