// core/Editor.cpp -- the main window
#include "core/Editor.h"

#include <windows.h>

#include <exception>

#include "controls/FxPanel.h"
#include "core/EditorPages.h"
#include "core/Updated.h"
#include "desktop/Application.h"
#include "desktop/Classes.h"
#include "desktop/IniFile.h"
#include "desktop/Label.h"
#include "desktop/PageControl.h"
#include "desktop/Panel.h"
#include "desktop/SystemMessageBox.h"

Teditor::Teditor(TComponent* owner)
    : TForm(owner), FWriteFailures([this](TWriteFailureTelling telling, const EIniFileError& error) {
          // FWriteFailures reports each refused write through this callback: a Line telling adds
          // the error's text as a Home page notification, and any other telling wraps the error in
          // an exception_ptr for Application->HandleException.
          if (telling == TWriteFailureTelling::Line)
              AddNotification(error.what());
          else
              Application->HandleException(std::make_exception_ptr(error));
      }) {
    // "Teditor" is the same class name that RegisterCoreClasses registers below.
    InitDescription("Teditor");
}

int Teditor::ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    // Handle() is passed as the owner window, so every box the program shows through here belongs
    // to this form.
    return SystemMessageBox(Handle(), text, caption, flags);
}

void RegisterCoreClasses() {
    // Teditor is registered as a TForm with its fourteen component fields, each under the name of
    // its member.
    TClassRegistration<Teditor>("Teditor", "TForm")
        .Field("header", &Teditor::header)
        .Field("menu", &Teditor::menu)
        .Field("version", &Teditor::version)
        .Field("Engine", &Teditor::Engine)
        .Field("pgHome", &Teditor::pgHome)
        .Field("pgSettings", &Teditor::pgSettings)
        .Field("pgScanning", &Teditor::pgScanning)
        .Field("pgTrashcan", &Teditor::pgTrashcan)
        .Field("pgHelp", &Teditor::pgHelp)
        .Field("pgUpdate", &Teditor::pgUpdate)
        .Field("pgProcesses", &Teditor::pgProcesses)
        .Field("pgAbout", &Teditor::pgAbout)
        .Field("pgTools", &Teditor::pgTools)
        .Field("pgLists", &Teditor::pgLists);
    // Each part of the window then registers its own classes and handlers, ending with the Updated
    // classes.
    RegisterEditorStartup();
    RegisterEditorSettings();
    RegisterEditorWindow();
    RegisterEditorProcesses();
    RegisterEditorTrash();
    RegisterEditorLists();
    RegisterEditorTools();
    RegisterEditorProtection();
    RegisterEditorScan();
    RegisterEditorUpdate();
    RegisterUpdatedClasses();
}
