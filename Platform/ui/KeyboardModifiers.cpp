/*
 * Queries the modifier keys directly instead of using Qt's record from past events, and tests for
 * Alt.
 */
#include "ui/KeyboardModifiers.h"

#include <QGuiApplication>

Qt::KeyboardModifiers KeyboardModifiers::current()
{
    return QGuiApplication::queryKeyboardModifiers();
}

bool KeyboardModifiers::isOptionKeyDown(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testAnyFlags(Qt::AltModifier | Qt::GroupSwitchModifier);
}
