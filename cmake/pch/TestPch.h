// What nearly every test file includes: the widget headers and the test
// framework.
#pragma once
#include "WidgetsPch.h"
#include <gtest/gtest.h>
