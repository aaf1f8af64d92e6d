#pragma once

#include "export/PrintPaginator.h"

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QWidget>

#include <memory>

// The pages of a print as they will come out of the printer: each sheet of
// the paper's size with its outline, the print margins marked, and the
// columns' text broken into pages by the same paginator that prints, drawn
// from the same glyphs. Shown scaled inside a scroll area; the sheets stand
// one below the other with their numbers beneath.
class PrintPagesView : public QWidget
{
    Q_OBJECT
public:
    explicit PrintPagesView(QWidget *parent = nullptr);
    ~PrintPagesView() override;

    // The text to show (right is ignored with one column) on paper of the
    // layout; the print margins are applied here.
    void setContent(const QFont &font, qint64 columns, const QString &left, const QString &right,
                    const QPageLayout &paper);
    // Screen pixels per point; the view resizes to hold every sheet.
    void setScale(double scale);
    double scale() const { return m_scale; }

    // What the sheets show, in points of the paper.
    QRectF paperRect() const { return m_paper; }
    QRectF printRect() const { return m_print; }
    // Where each page's text begins, as the paginator breaks it.
    QList<double> pageTops() const { return m_tops; }
    qsizetype pageCount() const { return m_tops.size(); }
    // The first line of text on each page (empty for a page that begins
    // with an empty line); what a reader of the printed pages sees first.
    QStringList firstLines() const;
    // A sheet's place in the view, in pixels.
    QRect sheetRect(qsizetype page) const;

    static constexpr int gap = 16;
    static constexpr int numberHeight = 18;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();

    std::unique_ptr<PrintPaginator> m_paginator;
    QFont m_font;
    qint64 m_columns = 1;
    QString m_left;
    QString m_right;
    QRectF m_paper;
    QRectF m_print;
    QList<double> m_tops;
    double m_scale = 1;
};
