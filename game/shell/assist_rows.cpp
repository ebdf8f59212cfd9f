/*
 * Two settings rows that keep no copy of their value: each reads AssistPref when enabled, and a
 * tap writes the new value there and reads it back for display. The faces and the label are
 * optional, and an empty reference is skipped.
 */
#include "game/shell/assist_rows.h"

#include <algorithm>

TRAPLINE_REGISTER(AssistSwitch) {
    t.field("Setting", &AssistSwitch::Setting);
    t.field("OnFace", &AssistSwitch::OnFace);
    t.field("OffFace", &AssistSwitch::OffFace);
    t.method("Toggle", &AssistSwitch::Toggle);
}

TRAPLINE_REGISTER(AssistSpeedChoice) {
    t.field("Value", &AssistSpeedChoice::Value);
    t.field("Captions", &AssistSpeedChoice::Captions);
    t.method("Next", &AssistSpeedChoice::Next);
}

void AssistSwitch::show(bool on) {
    if (eng::GameObject* o = OnFace.get()) o->setActive(on);
    if (eng::GameObject* o = OffFace.get()) o->setActive(!on);
}

void AssistSwitch::Toggle() {
    const bool on = !AssistPref::isOn(Setting);
    AssistPref::set(Setting, on);
    show(AssistPref::isOn(Setting));
}

void AssistSwitch::onEnable() { show(AssistPref::isOn(Setting)); }

void AssistSpeedChoice::show() {
    const auto& speeds = AssistPref::kSpeeds;
    const auto i = static_cast<size_t>(std::find(speeds.begin(), speeds.end(), AssistPref::Speed()) - speeds.begin());
    // A speed with no caption at its place shows as a plain number, such as "80 %".
    if (eng::Label* l = Value.get()) l->text = i < Captions.size() ? Captions[i] : std::to_string(speeds[i]) + " %";
}

void AssistSpeedChoice::Next() {
    const auto& speeds = AssistPref::kSpeeds;
    const auto at = std::find(speeds.begin(), speeds.end(), AssistPref::Speed());
    // After the last speed the choice wraps round to the first: 100, 80, 60, then 100 again.
    AssistPref::Speed(at + 1 == speeds.end() ? speeds.front() : *(at + 1));
    show();
}

void AssistSpeedChoice::onEnable() { show(); }
