#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

// One node of the help tree: a section (with topics), a topic (with parts),
// or a part (a heading with one block of text, or a picture). A null title
// means no heading; a null link means the part opens nothing.
class HelpObj
{
public:
    HelpObj() = default;
    HelpObj(const QString &title, const QString &content)
        : title(title)
        , content(content)
    {
    }
    HelpObj(const QString &imageName, const QSizeF &sizeImage)
        : imageName(imageName)
        , sizeImage(sizeImage)
    {
    }

    bool isPicture() const { return !imageName.isEmpty(); }

    QString title = QStringLiteral("");
    QString content = QStringLiteral("");
    QString link;
    QString imageName;
    QSizeF sizeImage;
    QList<HelpObj> arrayContent;
};
