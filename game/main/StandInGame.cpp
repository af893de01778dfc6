#include "game/main/StandInGame.h"
