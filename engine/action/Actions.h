// Every action of the engine, for game code that uses many.
#pragma once

#include "engine/action/Action.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
