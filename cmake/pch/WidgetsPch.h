// Qt Widgets headers that most window and view files include, on top of the
// core ones (see CorePch.h).
#pragma once
#include "CorePch.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
