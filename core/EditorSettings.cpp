// core/EditorSettings.cpp -- the Settings page, the settings file and what loading it applies:
// the own autostart value, the Internet Explorer button and the Home page's indicators
#include "core/Editor.h"

#include <windows.h>

#include <exception>

#include "core/AutostartKey.h"
#include "core/EditorPages.h"
#include "core/IEButton.h"
#include "desktop/Application.h"
#include "desktop/Button.h"
#include "desktop/CheckBox.h"
#include "desktop/Classes.h"
#include "desktop/IniFile.h"
#include "desktop/Label.h"
#include "desktop/PageControl.h"
#include "shell/ShellUtilityClasses.h"
#include "shell/sxAutoRun.h"

namespace {

constexpr TColor YesColor = RGB(191, 249, 106);
constexpr TColor NoColor = RGB(247, 135, 23);

} // namespace

std::array<TCheckBox*, settings::SettingCount> Teditor::SettingBoxes() const {
    return {sett_autorun,       sett_autoupdate,    sett_autoscan, sett_closescan,
            sett_scanregistry,  sett_scanmemory,    sett_removebadkeys, sett_removebadapps,
            sett_besilent,      sett_addicon,       sett_autoremovebadkeys, sett_autoremovebadapps};
}

settings::TSettingFlags Teditor::SettingFlags() const {
    settings::TSettingFlags flags{};
    auto boxes = SettingBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) flags[i] = boxes[i]->Checked();
    return flags;
}

void Teditor::ShowSettingFlags(const settings::TSettingFlags& flags) {
    auto boxes = SettingBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetChecked(flags[i]);
}

void Teditor::LoadSettings() {
    if (!gSettingsFile) return;
    // A settings file that refuses the write still has settings worth showing and applying;
    // the failure is raised once everything else is done.
    std::exception_ptr writeFailure;
    try {
        settings::WriteInstallationInfo(*gSettingsFile);
    } catch (...) {
        writeFailure = std::current_exception();
    }
    ShowSettingFlags(settings::Read(*gSettingsFile));

    run->SetFileName(OwnAutostartCommand(Application->ExeName()));
    run->SetAutoRun(sett_autorun->Checked());
    // The setters compare first; a value removed behind our back since the last load would
    // otherwise stay missing while the box says it is there.
    run->UpdateAutoRun();
    ApplyIEButton(sett_addicon->Checked(), Application->ExeName());

    ShowYesNo(home_autorun, sett_autorun->Checked());
    ShowYesNo(home_autoscan, sett_autoscan->Checked());
    UpdateSecurityLevel();
    if (writeFailure) std::rethrow_exception(writeFailure);
}

bool Teditor::SaveSettings() {
    if (!gSettingsFile) return false;
    const bool saved = FWriteFailures.Attempt(*gSettingsFile, [&] { settings::Write(*gSettingsFile, SettingFlags()); });
    // Loaded either way: the boxes and what is applied follow the file, saved or not.
    FWriteFailures.Attempt(*gSettingsFile, [&] { LoadSettings(); });
    return saved;
}

void Teditor::SaveSettBtnClick(TObject*) {
    // A settings file that refuses is told once, for the save and the load's own writes.
    TWriteFailures::TStep step(FWriteFailures, TWriteFailureTelling::Box);
    if (SaveSettings()) ShowInfo("Configuration saved.");
}

void Teditor::DefaultSettBtnClick(TObject*) { ShowSettingFlags(settings::Defaults(SettingFlags())); }

void Teditor::ShowYesNo(TLabel* label, bool flag) {
    label->SetCaption(flag ? "YES" : "NO");
    label->Font().SetColor(flag ? YesColor : NoColor);
}

void Teditor::UpdateSecurityLevel() { home_security->SetPosition(settings::SecuritySum(SettingFlags())); }

void RegisterEditorSettings() {
    RegisterShellUtilityClasses();
    TClassRegistration<Teditor>("Teditor", "TForm")
        .Field("home_autorun", &Teditor::home_autorun)
        .Field("home_autoscan", &Teditor::home_autoscan)
        .Field("home_security", &Teditor::home_security)
        .Field("run", &Teditor::run)
        .Field("sett_autorun", &Teditor::sett_autorun)
        .Field("sett_autoupdate", &Teditor::sett_autoupdate)
        .Field("sett_autoscan", &Teditor::sett_autoscan)
        .Field("sett_closescan", &Teditor::sett_closescan)
        .Field("sett_scanregistry", &Teditor::sett_scanregistry)
        .Field("sett_scanmemory", &Teditor::sett_scanmemory)
        .Field("sett_removebadkeys", &Teditor::sett_removebadkeys)
        .Field("sett_removebadapps", &Teditor::sett_removebadapps)
        .Field("sett_besilent", &Teditor::sett_besilent)
        .Field("sett_addicon", &Teditor::sett_addicon)
        .Field("sett_autoremovebadkeys", &Teditor::sett_autoremovebadkeys)
        .Field("sett_autoremovebadapps", &Teditor::sett_autoremovebadapps)
        .Field("DefaultSettBtn", &Teditor::DefaultSettBtn)
        .Field("SaveSettBtn", &Teditor::SaveSettBtn)
        .Handler("SaveSettBtnClick", &Teditor::SaveSettBtnClick)
        .Handler("DefaultSettBtnClick", &Teditor::DefaultSettBtnClick);
}
