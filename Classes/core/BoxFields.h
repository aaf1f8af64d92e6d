#pragma once

// Fields of the shared services object (SharedBox, MacBox, ToolBox). Every
// field has a getter named like the field and a setter "set" + the name; both
// only read and write it. Workers read and write many fields while the main
// thread does too, so values that fit an atomic are atomics and the others are
// copied under the object's field mutex (m_fieldMutex of SharedBox). Window
// references are main-thread only and read as none once the window is gone.
//
// Each macro ends in a private section: declare fields after the public
// interface of a class.

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <mutex>

#define VD_ATOMIC_FIELD(Type, name, Setter, initial)                                                              \
public:                                                                                                            \
    Type name() const { return m_##name.load(std::memory_order_acquire); }                                         \
    void Setter(Type value) { m_##name.store(value, std::memory_order_release); }                                  \
                                                                                                                   \
private:                                                                                                           \
    std::atomic<Type> m_##name{initial};

#define VD_GUARDED_FIELD(Type, name, Setter)                                                                       \
public:                                                                                                            \
    Type name() const                                                                                              \
    {                                                                                                              \
        std::lock_guard lock(m_fieldMutex);                                                                        \
        return m_##name;                                                                                           \
    }                                                                                                              \
    void Setter(const Type &value)                                                                                 \
    {                                                                                                              \
        std::lock_guard lock(m_fieldMutex);                                                                        \
        m_##name = value;                                                                                          \
    }                                                                                                              \
                                                                                                                   \
private:                                                                                                           \
    Type m_##name{};

#define VD_WINDOW_FIELD(name, Setter)                                                                              \
public:                                                                                                            \
    QWidget *name() const { return m_##name.data(); }                                                              \
    void Setter(QWidget *window) { m_##name = window; }                                                            \
                                                                                                                   \
private:                                                                                                           \
    QPointer<QWidget> m_##name;
