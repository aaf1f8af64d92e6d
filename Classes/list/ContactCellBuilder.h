#pragma once

#include "kit/KitColor.h"
#include "list/ContactRowValues.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class KitView;
class ListCell;
class RegisterView;
class RowSwitch;

// Builds the views of the contact list: a contact's row, the placeholder
// row, the section headers and the labels of the index strip. A row's
// subviews are made once per cell and found again by tag when the cell is
// re-used; the reuse identifier (ContactRowValues) keeps cells of another
// structure apart, so a re-used cell is only refilled.
class ContactCellBuilder
{
public:
    enum Tag {
        PhotoTag = 1,
        GroupNamesTag = 2,
        NameTag = 3,
        CommentTag = 4,
        MailingStateTag = 5,
        SourceIconTag = 6,
        ContactTypeIconTag = 9,
        SwitchButtonTag = 11,
        ColorBarTag = 12,
        RingTag = 13,
        RefusalTag = 778,
    };

    // What the views look like now.
    struct Look
    {
        double width = 320;
        bool highDensity = false;
        KitColor colorLabel;
        KitColor okColor;
        KitColor notOkColor;
        KitColor accentColor;
        // The list design (setting "designList"): 0, 1 or 2.
        qint64 designList = 0;
    };

    using SwitchAction = std::function<void(RowSwitch *sender)>;

    // The row builder.
    static void areaCellView(ListCell *cell, bool reuseCell, const QImage &photo, const ContactRowValues &values,
                             const ContactRowValues::Context &context, const Look &look, const SwitchAction &action);
    // The placeholder shown when there is no row: grey text of up to two lines.
    static void placeholderCell(ListCell *cell, const QString &text, double listWidth);

    // The placeholder row without contact access: the whole text from the
    // row's top, the button that opens the contacts folder below it.
    struct NoAccessRow
    {
        QRectF text;
        double buttonCentreY = 0;
        double height = 0;
    };
    static NoAccessRow noAccessRow(const QString &text, double listWidth, double buttonHeight);
    static void noAccessCell(ListCell *cell, const QString &text, double listWidth, double buttonHeight);
    // The header of a section; the empty key while the lists are rebuilt.
    static KitView *headerView(const QString &key, qint64 section, const ContactRowValues::Context &context,
                               const Look &look);
    // The header text of a section key: "nf" names the not-found recipients.
    static QString headerText(const QString &key);
    // Replaces the entries of the index strip with the section keys.
    // `height`: the room the strip has on screen; keys that do not fit are
    // folded (IndexStripEntries). Negative: not known, every key is shown.
    static void indexStrip(RegisterView *strip, const QStringList &keys, qint64 s, double height = -1);

    // The photo of a row without one, at the pixels and scale of a row's
    // photo.
    static QImage placeholderPhoto(bool isPerson, const QSize &pixels, qreal scale);

private:
    static void createSubviews(KitView *content, const ContactRowValues &values,
                               const ContactRowValues::Context &context, const SwitchAction &action);
    static void fillBackgrounds(ListCell *cell, const ContactRowValues &values,
                                const ContactRowValues::Context &context, const Look &look);
    static void placeAndFill(KitView *content, const QImage &photo, const ContactRowValues &values,
                             const ContactRowValues::Context &context, const Look &look);
    static void fillSwitch(KitView *content, const ContactRowValues &values, const ContactRowValues::Context &context,
                           double W);
    static QImage mailingStateImage(const ContactRowValues &values, QImage *highlighted);
};
