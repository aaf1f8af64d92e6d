#pragma once

#include "contactcard/ContactSheet.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// Shows a contact sheet: photo and name at the top, then each section with
// its rows of labels and values. Every text is plain text that can be
// selected and copied; nothing is read as markup. The colours follow the
// widget's palette, so light and dark appearances both apply.
class ContactSheetView : public QWidget
{
    Q_OBJECT
public:
    explicit ContactSheetView(QWidget *parent = nullptr);

    void setSheet(const ContactSheet &sheet);
    const ContactSheet &sheet() const { return m_sheet; }

    // Every text the view shows, in order; for tests.
    QStringList shownTexts() const;

    // Photos larger than this (in pixels, either side) are not decoded.
    static constexpr int largestPhotoSide = 8192;
    static constexpr int photoSize = 96;

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    QLabel *textLabel(const QString &text, bool secondary);
    void applyColours();

    ContactSheet m_sheet;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QList<QLabel *> m_secondary;
    QList<QLabel *> m_texts;
};
