#include "game/skins/skin_pref.h"

GamePref& skinPref() {
    if (GamePref* pref = GamePref::_instance.get()) return *pref;
    // Every property goes to the store, so a detached instance reads the same values.
    static GamePref detached;
    return detached;
}
