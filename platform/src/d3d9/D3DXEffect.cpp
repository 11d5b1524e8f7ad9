// Effects whose "effect file" names a registered CPU pixel program.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "Device.h"
#include "PixelProgramPass.h"
#include "platform/d3dx9.h"
#include "platform/pixelprogramspan.h"

namespace {

// Held around every use of the map that Programs returns; Programs itself does not lock.
std::mutex g_programsMutex;
// The map is built on first use, so a program registered during static initialisation finds it
// ready.
std::map<std::string, PixelProgramDesc>& Programs()
{
    static std::map<std::string, PixelProgramDesc> programs;
    return programs;
}

bool FindProgram(const std::string& name, PixelProgramDesc& program)
{
    std::lock_guard<std::mutex> lock(g_programsMutex);
    auto found = Programs().find(name);
    if (found == Programs().end()) {
        return false;
    }
    // The descriptor is copied while the lock is held, so registering the name again later does
    // not change effects already made. The names and parameter array it points to are not copied
    // and must outlive those effects.
    program = found->second;
    return true;
}

struct EffectSource {
    std::string program;
    std::vector<std::string> techniques;
};

// Reads one "keyword name" pair per line. The lines "program glow" and "technique T0" give the
// program glow with one technique; a second program line or an unknown keyword falls through to
// the last branch and rejects the whole text.
bool ParseEffectSource(const char* text, std::size_t length, EffectSource& source)
{
    std::istringstream lines(std::string(text, length));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        std::string name;
        std::string extra;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; "//note" without a space is skipped as well.
        if (!(words >> keyword) || keyword.rfind("//", 0) == 0) {
            continue;
        }
        // Exactly two words are allowed, so even a comment after the name makes the line invalid.
        if (!(words >> name) || (words >> extra)) {
            return false;
        }
        if (keyword == "program" && source.program.empty()) {
            source.program = name;
        } else if (keyword == "technique") {
            source.techniques.push_back(name);
        } else {
            return false;
        }
    }
    return !source.program.empty() && !source.techniques.empty();
}

using FloatValue = std::array<float, 4>;

// The parameter values of one pass, as the program sees them.
class CProgramPass final : public CPixelProgramPass, public PixelProgramContext {
public:
    // Starts with no values: Capture must run before the pass is used for shading.
    explicit CProgramPass(const PixelProgramDesc& program)
        : m_program(program), m_textureParameter(FirstTextureParameter(program))
    {
    }
    ~CProgramPass() { ReleaseTextures(); }

    // Takes a snapshot of the effect's values, so a parameter set in the middle of a pass waits
    // for the next BeginPass. The pass holds its own reference to each texture, which keeps it
    // alive even if the effect's slot is changed meanwhile.
    void Capture(const std::vector<FloatValue>& floats, const std::vector<IDirect3DBaseTexture9*>& textures)
    {
        ReleaseTextures();
        m_floats = floats;
        m_textures = textures;
        for (IDirect3DBaseTexture9* texture : m_textures) {
            if (texture != nullptr) {
                texture->AddRef();
            }
        }
    }

    CSurface9* SampledTexture() const override
    {
        // The first test covers both a program without a texture parameter and a pass that has
        // captured nothing.
        if (m_textureParameter >= m_textures.size() || m_textures[m_textureParameter] == nullptr) {
            return nullptr;
        }
        return &AsSoftwareTexture(m_textures[m_textureParameter])->Level(0);
    }

    void ShadeSpan(const float diffuse[4], const std::uint32_t* texels, int count,
                   std::uint32_t* sources) const override
    {
        // A program may bring its own span function; otherwise its required per-pixel function is
        // run over the span by ShadeTexels.
        if (m_program.shadeSpan != nullptr) {
            m_program.shadeSpan(*this, diffuse, texels, count, sources);
            return;
        }
        ShadeTexels([this](const float* d, const float* t, float* r) { m_program.shade(*this, d, t, r); }, diffuse,
                    texels, count, sources);
    }

    // The index is not checked and must be below the parameter count. Four floats can be read
    // whatever the declared count, the undeclared ones being zero, and the pointer holds until the
    // next Capture.
    const float* Floats(UINT parameter) const override { return m_floats[parameter].data(); }

private:
    static std::size_t FirstTextureParameter(const PixelProgramDesc& program)
    {
        for (UINT parameter = 0; parameter < program.parameterCount; ++parameter) {
            if (program.parameters[parameter].kind == PixelProgramParameterKind::Texture) {
                return parameter;
            }
        }
        // One past the last parameter stands for "no texture", which SampledTexture recognises by
        // comparing with the size of the texture list.
        return program.parameterCount;
    }

    void ReleaseTextures()
    {
        for (IDirect3DBaseTexture9* texture : m_textures) {
            if (texture != nullptr) {
                texture->Release();
            }
        }
        m_textures.clear();
    }

    PixelProgramDesc m_program;
    std::size_t m_textureParameter;  // the parameter sampled at each pixel; none when past the end
    std::vector<FloatValue> m_floats;
    std::vector<IDirect3DBaseTexture9*> m_textures;
};

// An effect running one registered program. Set calls change the effect's own values, BeginPass
// copies them into m_pass and binds that to the device, and End unbinds it. The calls must run
// Begin, BeginPass, EndPass, End. The device is given the address of m_pass, so the effect must
// take it off the device before it dies.
class CEffect final : public ID3DXEffect {
public:
    CEffect(IDirect3DDevice9* device, const PixelProgramDesc& program, std::vector<std::string> techniques)
        : m_device(AsSoftwareDevice(device)),
          m_program(program),
          m_techniques(std::move(techniques)),
          m_floats(program.parameterCount, FloatValue{}),
          m_textures(program.parameterCount, nullptr),
          m_pass(program)
    {
        m_device->AddRef();
    }

    ULONG AddRef() override { return ++m_references; }

    ULONG Release() override
    {
        ULONG left = --m_references;
        if (left == 0) {
            // Unbinding comes first, since the device would otherwise keep a pointer into the
            // object deleted below.
            Unbind();
            for (IDirect3DBaseTexture9* texture : m_textures) {
                if (texture != nullptr) {
                    texture->Release();
                }
            }
            m_pass.Capture({}, {});
            // The member is gone after the delete, so the pointer is saved; the device's reference
            // is given up last because it may be the one keeping the device alive.
            IDirect3DDevice9* device = m_device;
            delete this;
            device->Release();
        }
        return left;
    }

    // Every technique of an effect runs its one program in one pass.
    HRESULT SetTechnique(D3DXHANDLE hTechnique) override
    {
        // Compares the text, so a technique is known by its name alone. Nothing is stored, as the
        // choice does not change what is drawn.
        bool known = hTechnique != nullptr &&
                     std::find(m_techniques.begin(), m_techniques.end(), hTechnique) != m_techniques.end();
        return known ? D3D_OK : D3DERR_INVALIDCALL;
    }

    D3DXHANDLE GetParameterByName(D3DXHANDLE hParameter, const char* pName) override
    {
        // Parameters have no members, so a lookup inside a parent finds nothing. The handle
        // returned is the registered name pointer itself, which FindParameter accepts back.
        int index = hParameter == nullptr ? FindParameter(pName) : -1;
        return index >= 0 ? m_program.parameters[index].name : nullptr;
    }

    HRESULT SetFloat(D3DXHANDLE hParameter, float f) override { return SetFloatArray(hParameter, &f, 1); }

    HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) override
    {
        if (pVector == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        float values[4] = {pVector->x, pVector->y, pVector->z, pVector->w};
        int index = FindParameter(hParameter);
        // The declared width decides how much of the vector is used: a parameter of three floats
        // takes x, y and z. An unknown or texture parameter gets 0 here and is then refused by
        // SetFloatArray.
        UINT count = index >= 0 ? m_program.parameters[index].floatCount : 0;
        return SetFloatArray(hParameter, values, count);
    }

    HRESULT SetFloatArray(D3DXHANDLE hParameter, const float* pf, UINT Count) override
    {
        int index = FindParameter(hParameter);
        if (index < 0 || pf == nullptr || m_program.parameters[index].kind != PixelProgramParameterKind::Float) {
            return D3DERR_INVALIDCALL;
        }
        // Surplus floats are ignored, and a shorter array leaves the remaining components as they
        // were: SetFloat on a four-float parameter changes only the first.
        UINT count = std::min<UINT>(Count, m_program.parameters[index].floatCount);
        std::copy(pf, pf + count, m_floats[static_cast<std::size_t>(index)].begin());
        return D3D_OK;
    }

    HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) override
    {
        int index = FindParameter(hParameter);
        if (index < 0 || m_program.parameters[index].kind != PixelProgramParameterKind::Texture) {
            return D3DERR_INVALIDCALL;
        }
        IDirect3DBaseTexture9*& slot = m_textures[static_cast<std::size_t>(index)];
        // The new reference is taken before the old one is dropped, so setting the same texture
        // again cannot destroy it in between.
        if (pTexture != nullptr) {
            pTexture->AddRef();
        }
        if (slot != nullptr) {
            slot->Release();
        }
        slot = pTexture;
        return D3D_OK;
    }

    HRESULT Begin(UINT* pPasses, DWORD) override
    {
        if (m_begun) {
            return D3DERR_INVALIDCALL;
        }
        m_begun = true;
        if (pPasses != nullptr) {
            *pPasses = 1;
        }
        return D3D_OK;
    }

    HRESULT BeginPass(UINT Pass) override
    {
        if (!m_begun || m_inPass || Pass != 0) {
            return D3DERR_INVALIDCALL;
        }
        m_inPass = true;
        // The values are captured before binding, so the first draw of the pass already sees them.
        m_pass.Capture(m_floats, m_textures);
        m_device->BindPixelProgram(&m_pass);
        return D3D_OK;
    }

    HRESULT EndPass() override
    {
        if (!m_inPass) {
            return D3DERR_INVALIDCALL;
        }
        // The program stays bound to the device here; End or the last Release removes it.
        m_inPass = false;
        return D3D_OK;
    }

    HRESULT End() override
    {
        if (!m_begun) {
            return D3DERR_INVALIDCALL;
        }
        m_begun = false;
        // A pass left open is closed as well, so the next Begin and BeginPass start afresh.
        m_inPass = false;
        Unbind();
        return D3D_OK;
    }

    // The programs run on the CPU and hold nothing of the device.
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    ~CEffect() = default;

    // A handle is what GetParameterByName returned, or a parameter's name.
    int FindParameter(D3DXHANDLE handle) const
    {
        if (handle == nullptr) {
            return -1;
        }
        for (UINT i = 0; i < m_program.parameterCount; ++i) {
            // The pointer comparison settles handles from GetParameterByName quickly; the text
            // comparison serves callers passing a name.
            if (handle == m_program.parameters[i].name || std::strcmp(handle, m_program.parameters[i].name) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void Unbind()
    {
        // Another effect may have bound its program since, and that one must stay.
        if (m_device->BoundPixelProgram() == &m_pass) {
            m_device->BindPixelProgram(nullptr);
        }
    }

    CDevice9* m_device;
    PixelProgramDesc m_program;
    std::vector<std::string> m_techniques;
    std::vector<FloatValue> m_floats;
    std::vector<IDirect3DBaseTexture9*> m_textures;
    CProgramPass m_pass;
    // The creator owns the first reference.
    ULONG m_references = 1;
    bool m_begun = false;
    bool m_inPass = false;
};

// Float parameters hold one to four values because each is stored in a four-element FloatValue; a
// texture must declare none.
bool IsValidParameter(const PixelProgramParameter& parameter)
{
    if (parameter.name == nullptr) {
        return false;
    }
    return parameter.kind == PixelProgramParameterKind::Texture
               ? parameter.floatCount == 0
               : (parameter.floatCount >= 1 && parameter.floatCount <= 4);
}

}  // namespace

HRESULT PlatformRegisterPixelProgram(const PixelProgramDesc& program)
{
    if (program.name == nullptr || program.shade == nullptr || (program.parameterCount > 0 && program.parameters == nullptr)) {
        return E_INVALIDARG;
    }
    for (UINT i = 0; i < program.parameterCount; ++i) {
        if (!IsValidParameter(program.parameters[i])) {
            return E_INVALIDARG;
        }
    }
    std::lock_guard<std::mutex> lock(g_programsMutex);
    // A name registered before is replaced, for effects created from now on.
    Programs()[program.name] = program;
    return D3D_OK;
}

HRESULT D3DXCreateEffect(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataLen, const D3DXMACRO*,
                         ID3DXInclude*, DWORD, ID3DXEffectPool* pPool, ID3DXEffect** ppEffect,
                         ID3DXBuffer** ppCompilationErrors)
{
    if (ppCompilationErrors != nullptr) {
        *ppCompilationErrors = nullptr;
    }
    // Effect pools are refused, so parameters are not shared between effects; macros, includes and
    // flags are ignored.
    if (pDevice == nullptr || pSrcData == nullptr || SrcDataLen == 0 || ppEffect == nullptr || pPool != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppEffect = nullptr;
    EffectSource source;
    PixelProgramDesc program{};
    // Malformed text and a program name nobody registered give the same error.
    if (!ParseEffectSource(static_cast<const char*>(pSrcData), SrcDataLen, source) ||
        !FindProgram(source.program, program)) {
        return D3DXERR_INVALIDDATA;
    }
    *ppEffect = new (std::nothrow) CEffect(pDevice, program, std::move(source.techniques));
    return *ppEffect != nullptr ? D3D_OK : E_OUTOFMEMORY;
}
