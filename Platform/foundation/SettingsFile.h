#pragma once

#include <QString>

// The settings file beneath Defaults: where it lives, its modes, whether it
// can be read at all, and whether the disk has room to save it.
class SettingsFile
{
public:
    // $XDG_CONFIG_HOME/Vendaro/Vendaro.ini
    static QString defaultPath();

    // Before the settings are read: a missing folder is made 0700 and a
    // missing file 0600, which QSettings keeps when it saves. A file that
    // cannot be read as settings is kept beside it under a dated name and
    // the run starts from the defaults: read on, its garbage keys would stay
    // and the read's format error would make every later save look failed.
    static void prepare(const QString &path);
    // Where prepare() kept a damaged file; said once, empty afterwards.
    static QString takeDamagedCopy();

    // QSettings saves through QSaveFile, which reports success when the
    // bytes it still buffered find no room on the disk, and so replaces the
    // file with an empty one: a save goes ahead only with room for the whole
    // file to spare.
    static bool hasRoomToSave(const QString &path);

    // The file 0600 and, when it is in the program's own folder (the
    // default place), that folder 0700 with every file in it 0600.
    static void mendModes(const QString &path);
};
