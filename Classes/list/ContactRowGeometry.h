#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>

// Heights, fonts and frames of the contact list's rows, section headers and
// index strip at each zoom step s (1 to 9), as functions without views, so
// the layout is checked without a window. W is the width of the list panel;
// h = 4s + 21 the height of a row's content.
class ContactRowGeometry
{
public:
    static qint64 clampedStep(qint64 s);

    // Row and header heights; a list without contact access shows one tall
    // placeholder row.
    static double rowHeight(qint64 s, bool contactAccess);
    static double headerHeight(qint64 s);
    static double contentHeight(qint64 s);

    // Fonts (system font sizes in points).
    static double nameFontSize(qint64 s);
    static double commentFontSize(qint64 s);
    static double groupNamesFontSize(qint64 s);
    static double refusalFontSize(qint64 s);
    static double headerFontSize(qint64 s);
    static double indexFontSize(qint64 s);

    // The photo's side, and where the texts begin (10 without photos).
    static double photoSize(qint64 s, bool rounded, bool highDensity);
    // The pixels a row's photo is decoded to: twice its side on a
    // high-density screen.
    static QSize photoPixels(qint64 s, bool rounded, bool highDensity);
    static double textX(qint64 s, bool rounded, bool photos, bool highDensity);
    static double nameWidth(double W, double textX);

    static QRectF photoFrame(qint64 s, bool rounded, bool highDensity);
    static double photoCornerRadius(qint64 s, bool rounded);
    static QRectF ringFrame(qint64 s, bool rounded, bool highDensity);
    static QRectF nameFrame(qint64 s, double W, double textX, bool hasComment);
    static QRectF commentFrame(qint64 s, double W, double textX, bool hasComment);
    static QRectF mailingStateFrame(qint64 s, double W);
    static QRectF colorBarFrame(qint64 s, double W, bool mailingReview);
    static QRectF sourceIconFrame(qint64 s, double W, bool mailingReview, bool colorShown, bool contactTypeIcon);
    static QRectF contactTypeIconFrame(qint64 s, double W, bool sourceIcon);

    // What the group names label sits beside.
    struct GroupNamesContext
    {
        bool switchMode = false;
        bool mailingReview = false;
        bool colorShown = false;
        bool sourceIcon = false;
        bool hasPhoneMail = false;
        qint64 manually = 0;
    };
    static QRectF groupNamesFrame(qint64 s, double W, double textX, const GroupNamesContext &context);

    // Switch mode: the refusal label, the button under the switch, the switch.
    static QRectF refusalFrame(qint64 s, double W);
    static QRectF switchButtonFrame(qint64 s, double W);
    static QSizeF switchSize(qint64 s);
    static QRectF switchFrame(qint64 s, double W);

    // Section header: the view, its label; the index strip's label i.
    static QRectF headerViewFrame() { return QRectF(0, 0, 320, 19); }
    static QRectF headerLabelFrame(qint64 s);
    static QRectF indexLabelFrame(qint64 i, qint64 s);

    // The placeholder row without contact access: the settings button's
    // centre is at this height.
    static constexpr double sysPrefButtonY = 60;
};
