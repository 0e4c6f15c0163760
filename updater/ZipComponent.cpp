// updater/ZipComponent.cpp -- the zip engine as a component of the updater's window
#include "updater/ZipComponent.h"

#include <windows.h>

#include <algorithm>

#include "desktop/Classes.h"
#include "updater/ZipMessageUi.h"
#include "updater/zip/ZipArchiver.h"

// The component owns a message UI that answers the archiver's questions until SetQuestions
// installs another.
TZipComponent::TZipComponent(TComponent* owner)
    : TComponent(owner), FUi(std::make_unique<TZipMessageUi>()), FArchiver(std::make_unique<TZipArchiver>()) {
    FArchiver->Ui = FUi.get();
}

TZipComponent::~TZipComponent() = default;

// The archiver's Name follows the component's name, so both always carry the same name.
void TZipComponent::SetName(const std::string& name) {
    TComponent::SetName(name);
    FArchiver->Name = name;
}

void TZipComponent::SetFileName(const std::string& value) { FArchiver->FileName = value; }
void TZipComponent::OpenArchive(uint16_t mode) { FArchiver->OpenArchive(mode); }
void TZipComponent::SetBaseDir(const std::string& value) { FArchiver->BaseDir = value; }
int64_t TZipComponent::Size() const { return FArchiver->Size(); }
int TZipComponent::ItemCount() const { return FArchiver->ItemCount(); }

// No directory, as before an archive is opened, reads as not repaired.
bool TZipComponent::DirectoryRepaired() const {
    return FArchiver->Directory() != nullptr && FArchiver->Directory()->Repaired();
}

void TZipComponent::ExtractFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask) {
    FArchiver->ExtractFiles(fileMask, searchAttr, exclusionMask);
}

std::vector<std::string> TZipComponent::ItemNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < FArchiver->ItemCount(); ++i) {
        // "data/img/a.png" becomes "data\img\a.png", so a folder item ends in a backslash, which
        // is what FoldersToBeMade tests for a folder item.
        std::string name = FArchiver->Item(i).Name;
        std::replace(name.begin(), name.end(), '/', '\\');
        names.push_back(name);
    }
    return names;
}

std::vector<TZpStagedItem> TZipComponent::ExtractStaged(const std::string& fileMask, int16_t searchAttr,
                                                        const std::string& exclusionMask, const std::string& stagingFolder) {
    FArchiver->StageExtractedItems = true;
    FArchiver->StagingFolder = stagingFolder;
    // The guard turns staging off and clears the folder whether extraction returns or throws, so a
    // later plain ExtractFiles writes items in place.
    struct TPlainExtraction {
        TZipArchiver& Archiver;
        ~TPlainExtraction() {
            Archiver.StageExtractedItems = false;
            Archiver.StagingFolder.clear();
        }
    } plain{*FArchiver};
    try {
        FArchiver->ExtractFiles(fileMask, searchAttr, exclusionMask);
    } catch (...) {
        // The temporary files staged before the failure are deleted, then the same exception goes
        // on to the caller.
        for (const TZpStagedItem& item : FArchiver->TakeStagedItems()) DeleteFileA(item.TempPath.c_str());
        throw;
    }
    return FArchiver->TakeStagedItems();
}

void TZipComponent::CloseArchive() { FArchiver->CloseArchive(); }

// A null argument returns the archiver to the component's own message UI rather than leaving it
// with none.
void TZipComponent::SetQuestions(TZpUi* questions) { FArchiver->Ui = questions ? questions : FUi.get(); }

bool TZipComponent::AllItemsProcessed() const {
    // An item that failed is not counted, whether the user ignored it or aborted the loop.
    return !FArchiver->Cancelled() && FArchiver->FilesProcessed() == FArchiver->FilesTotal();
}

namespace {

// One of the enumeration's names, as the description writes it.
template <class E, size_t N>
E EnumValue(const std::pair<const char*, E> (&names)[N], const TPropValue& value, const TLoadContext& ctx) {
    // Names are matched with ASCII letter case ignored, so "omalways" selects omAlways; a name in
    // no table throws, prefixed by the context's Where.
    for (const auto& [name, e] : names)
        if (SameTextAscii(name, value.AsIdent())) return e;
    throw EDescriptionError(ctx.Where + ": unknown value " + value.AsIdent());
}

// Each table pairs the spelling a description uses with its enum value, read by EnumValue.
const std::pair<const char*, TZpOverwriteMode> OverwriteModes[] = {
    {"omPrompt", omPrompt}, {"omAlways", omAlways}, {"omNever", omNever}, {"omIfNewer", omIfNewer}, {"omIfOlder", omIfOlder}};
const std::pair<const char*, TZpSpanningMode> SpanningModes[] = {
    {"smNone", smNone}, {"smSpanning", smSpanning}, {"smSplitting", smSplitting}};
const std::pair<const char*, TZip64Mode> Zip64Modes[] = {{"zmDisabled", zmDisabled}, {"zmAuto", zmAuto}, {"zmAlways", zmAlways}};

} // namespace

void RegisterZipComponentClass() {
    // The desktop classes are registered before this one, which names "TComponent" as its base.
    RegisterDesktopClasses();
    // Descriptions name this component by the archiver's class name, and the dotted "Options."
    // properties are written into the archiver's Options.
    TClassRegistration<TZipComponent>("TZipArchiver", "TComponent")
        .Custom("Options.OverwriteMode",
                [](TZipComponent& c, const TPropValue& v, TLoadContext& ctx) {
                    c.Archiver().Options.OverwriteMode = EnumValue(OverwriteModes, v, ctx);
                })
        .Custom("Options.OEMFileNames",
                [](TZipComponent& c, const TPropValue& v, TLoadContext&) { c.Archiver().Options.OEMFileNames = v.AsBool(); })
        .Custom("Options.FlushBuffers",
                [](TZipComponent& c, const TPropValue& v, TLoadContext&) { c.Archiver().Options.FlushBuffers = v.AsBool(); })
        .Custom("ExtractCorruptedFiles",
                [](TZipComponent& c, const TPropValue& v, TLoadContext&) { c.Archiver().ExtractCorruptedFiles = v.AsBool(); })
        .Custom("SpanningMode",
                [](TZipComponent& c, const TPropValue& v, TLoadContext& ctx) {
                    // Spanning mode goes through the archiver's setter, while the other properties
                    // are assigned to fields directly.
                    c.Archiver().SetSpanningMode(EnumValue(SpanningModes, v, ctx));
                })
        .Custom("Zip64Mode",
                [](TZipComponent& c, const TPropValue& v, TLoadContext& ctx) {
                    c.Archiver().Zip64Mode = EnumValue(Zip64Modes, v, ctx);
                })
        .String("FileName", &TZipComponent::SetFileName)
        .String("BaseDir", &TZipComponent::SetBaseDir);
}
