#pragma once
// A scene header that reaches up into the prefs module: the include check must refuse it.
#include "platform/prefs/preferences_store.h"
#include "platform/scene/object.h"
