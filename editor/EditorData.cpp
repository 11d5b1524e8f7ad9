/*
 * Connects the editor to the engine library and lets go of it again. LoadEditorData runs its steps
 * as a chain that stops at the first failure; whatever was made by then stays in the struct, where
 * FreeEditorData finds it by its non-null pointers.
 */
#include "EditorData.h"

#include "Vemo.h"
#include "platform/library.h"

namespace {

constexpr const char* kEnginePath = "Data/Vemo.dll";
constexpr const char* kPackPath = "Data/Pack.dat";

bool BindErrorObject(EditorData& data)
{
    const auto createError = GetProcAddressAs<Vemo::CreateErrorFn>(data.engine, "CreateError");
    if (createError == nullptr || (data.error = createError()) == nullptr) {
        return false;
    }
    data.error->Initialize(&data.errorFlag, &data.showWarnings);
    return true;
}

bool OpenPack(EditorData& data)
{
    const auto createFilePack = GetProcAddressAs<Vemo::CreateFilePackFn>(data.engine, "CreateFilePack");
    if (createFilePack == nullptr || (data.pack = createFilePack()) == nullptr) {
        return false;
    }
    return data.pack->Initialize(1) && data.pack->OpenPack(kPackPath, 0);
}

}  // namespace

bool LoadEditorData(EditorData& data)
{
    data.engine = LoadLibraryA(kEnginePath);
    return data.engine != nullptr && BindErrorObject(data) && OpenPack(data) && data.itemNames.Load(*data.pack);
}

void FreeEditorData(EditorData& data)
{
    // The tables go back first, because Free needs the pack they were read from. Clearing the
    // pointers makes a second call do nothing.
    if (data.pack != nullptr) {
        data.itemNames.Free(*data.pack);
        data.pack->Release();
        data.pack = nullptr;
    }
    if (data.error != nullptr) {
        data.error->Release();
        data.error = nullptr;
    }
}
