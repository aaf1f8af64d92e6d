// Renders a demo contact list of 20,000 rows in lettered sections, with the
// index strip and the panel bars, once in the light and once in the dark
// appearance, to check the look of the list without a display.
#include "ContactRowSource.h"
#include "foundation/Defaults.h"
#include "kit/KitAppearance.h"
#include "kit/KitColor.h"
#include "kit/KitFont.h"
#include "kit/KitHostView.h"
#include "kit/KitLabel.h"
#include "kit/KitWindow.h"
#include "controls/ListView.h"
#include "controls/PaletteColor.h"
#include "list/RegisterView.h"
#include "controls/SCGradiantView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Builds a new window for one appearance and returns a picture of it. The appearance is set in
// three places before the first view exists, because the colours below are fetched while the views
// are set up.
QImage renderList(bool dark)
{
    PaletteColor::darkMode(dark);
    KitAppearance::setDark(dark);
    Defaults::setInteger(QStringLiteral("UiAppearance"), dark ? 2 : 1);

    // Declared before the window and so destroyed after it, since the list is handed its bare
    // address as data source and delegate.
    ContactRowSource source(20000);
    QWidget window;
    window.resize(380, 640);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new SCGradiantView;
    header->setFixedHeight(26);
    header->setTopLine(true);
    auto *host = new KitHostView;
    auto *footer = new SCGradiantView;
    footer->setFixedHeight(28);
    footer->setTopLine(true);
    layout->addWidget(header);
    layout->addWidget(host, 1);
    layout->addWidget(footer);
    window.show();
    // Lets the layout size the host before its bounds are read: 640 less the bars of 26 and 28
    // leaves a height of 586.
    QApplication::processEvents();

    KitWindow *kit = host->kitWindow();
    kit->setBackgroundColor(dark ? PaletteColor::systemGray6Color() : PaletteColor::whiteColor());
    const QRectF area = kit->bounds();
    // The index strip stands beside the list, at the window's right edge.
    auto *list = new ListView(QRectF(0, 0, area.width() - 32, area.height()));
    list->setRowHeight(38);
    list->setBackgroundColor(dark ? PaletteColor::systemGray6Color() : PaletteColor::whiteColor());
    list->setSeparatorColor(dark ? PaletteColor::systemGray4Color()
                                 : PaletteColor::colorWithWhite(0.88, 1));
    list->setDataSource(&source);
    list->setDelegate(&source);
    kit->addSubview(list);

    auto *strip = new RegisterView(QRectF(area.width() - 32, 4, 32, area.height() - 8));
    // Each label is 4 + 16 = 20 high, so label i starts at 20 * i, with a font size of 4 / 2 + 10
    // = 12; 27 keys take 540.
    const int s = 4;
    for (int i = 0; i < source.sectionKeys().size(); ++i) {
        auto *label = new KitLabel(QRectF(0, i * (s + 16), 32, s + 16));
        label->setText(source.sectionKeys().at(i));
        label->setTag(i);
        label->setTextColor(PaletteColor::colorWithRed(0, 0.4784, 1, 1));
        label->setFont(KitFont::boldSystemFont(s / 2 + 10));
        label->setTextAlignment(Qt::AlignHCenter);
        strip->addSubview(label);
    }
    kit->addSubview(strip);
    list->layoutIfNeeded();
    // Show a scrolled state with a selected row: the middle of "M".
    list->scrollToTitleAtIndexPath(IndexPath::indexPathForRow(0, 12), ListView::ScrollPositionTop, false);
    list->setKeepSelected(true);
    list->selectRowAtIndexPath(IndexPath::indexPathForRow(3, 12), false, ListView::ScrollPositionNone);
    // Handles what the scroll and the selection may have queued, so that the picture and the cell
    // count show the final state.
    QApplication::processEvents();
    list->layoutIfNeeded();

    // Twice the window's size at a ratio of 2 gives 760 by 1280 pixels, while painting still works
    // in 380 by 640 units.
    QImage image(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::black);
    window.render(&image);
    std::printf("%s: %lld rows in %lld sections, %lld cells shown\n", dark ? "dark" : "light",
                static_cast<long long>(source.totalRows()), static_cast<long long>(list->numberOfSections()),
                static_cast<long long>(list->visibleCells().size()));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication reads this when it is constructed, so it must be set before; a platform chosen
    // by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Keeps the appearance that renderList writes out of the user's own settings; the folder is
    // removed when main returns.
    QTemporaryDir settings;
    Defaults::useFile(settings.filePath(QStringLiteral("demo.ini")));
    QDir().mkpath(folder);
    // Stops at the first failure: if the light picture cannot be saved, the dark one is not
    // rendered and the exit code is 1.
    const bool ok = renderList(false).save(folder + QStringLiteral("/list-light.png"))
                    && renderList(true).save(folder + QStringLiteral("/list-dark.png"));
    return ok ? 0 : 1;
}
