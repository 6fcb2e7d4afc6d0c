// The playback state of an animation (declared with IAnimation).
#pragma once

#include "zimra/gui/imaging/IAnimation.h"
