// The vector part of the fast row loop, written once over a SIMD width (see SpanKernel.cpp and
// SpanKernelAvx2.cpp). Include it inside an unnamed namespace, with a traits type `Simd` of that
// translation unit's instruction set, so that each instantiation stays local to its unit.
//
// Works on whole groups of Simd::kPixels pixels and returns how many pixels it did; the caller does
// the rest. Integer arithmetic only: every width gives the same result as the scalar formulas.

// Nearest integer to x / 255 in each 16-bit lane: ((x + 128) x 257) >> 16, which is exact for
// every x up to 255 x 255 (checked exhaustively), the largest sum a blend makes.
template <class Simd>
typename Simd::Vector DivideBy255(typename Simd::Vector x)
{
    return Simd::MulHigh16(Simd::Add16(x, Simd::Set16(128)), Simd::Set16(257));
}

// source x alpha + destination x (255 - alpha) for the pixels' channels in 16-bit lanes.
template <class Simd>
typename Simd::Vector BlendSourceAlpha(typename Simd::Vector source16, typename Simd::Vector destination16)
{
    auto alpha = Simd::SpreadAlpha16(source16);
    auto inverse = Simd::Sub16(Simd::Set16(255), alpha);
    return DivideBy255<Simd>(Simd::Add16(Simd::Mul16(source16, alpha), Simd::Mul16(destination16, inverse)));
}

template <class Simd, bool kModulate>
typename Simd::Vector ModulateHalf(typename Simd::Vector source16, typename Simd::Vector diffuse16)
{
    if constexpr (kModulate) {
        return DivideBy255<Simd>(Simd::Mul16(source16, diffuse16));
    }
    return source16;
}

template <class Simd, bool kTextured, bool kModulate, bool kBlend, bool kDepthTest, bool kDepthWrite>
int ShadeGroups(const SpanConstants& constants, std::uint32_t* colour, std::uint32_t* depth,
                const std::uint32_t* texels, int count)
{
    using Vector = typename Simd::Vector;
    const Vector zero = Simd::Zero();
    const Vector allSet = Simd::Set32(-1);
    const Vector diffuse = Simd::Set32(static_cast<int>(constants.diffuse));
    const Vector diffuse16 = Simd::UnpackLow8(diffuse, zero);
    const Vector depthValue = Simd::Set32(static_cast<int>(constants.depthValue));
    const Vector alphaMask = Simd::Set32(static_cast<int>(constants.alphaMask));
    const Vector alphaOnly = Simd::Set32(static_cast<int>(0xFF000000u));
    const bool opaqueDiffuse = (constants.diffuse >> 24) == 0xFF;
    int i = 0;
    for (; i + Simd::kPixels <= count; i += Simd::kPixels) {
        Vector pass = allSet;
        if constexpr (kDepthTest) {
            // Depth values have at most 24 bits, so the signed comparison is exact.
            Vector storedDepth = Simd::Load(depth + i);
            pass = Simd::AndNot(Simd::Greater32(depthValue, storedDepth), allSet);
            if (Simd::NoneSet(pass)) {
                continue;
            }
            if constexpr (kDepthWrite) {
                Simd::Store(depth + i, Simd::Or(Simd::And(pass, depthValue), Simd::AndNot(pass, storedDepth)));
            }
        }
        Vector source = kTextured ? Simd::Load(texels + i) : diffuse;
        bool blend = kBlend;
        if constexpr (kBlend) {
            // Fully transparent texels leave the colour as it is (their depth is written above);
            // fully opaque ones under an opaque diffuse colour replace it: x * 255 / 255 = x.
            Vector alpha = Simd::And(source, alphaOnly);
            if (Simd::NoneSet(alpha)) {
                continue;
            }
            blend = !(opaqueDiffuse && Simd::AllSet(Simd::Equal32(alpha, alphaOnly)));
        }
        Vector destination = Simd::Load(colour + i);
        Vector result = source;
        if (kModulate || blend) {
            Vector low = ModulateHalf<Simd, kModulate>(Simd::UnpackLow8(source, zero), diffuse16);
            Vector high = ModulateHalf<Simd, kModulate>(Simd::UnpackHigh8(source, zero), diffuse16);
            if (blend) {
                low = BlendSourceAlpha<Simd>(low, Simd::UnpackLow8(destination, zero));
                high = BlendSourceAlpha<Simd>(high, Simd::UnpackHigh8(destination, zero));
            }
            result = Simd::Pack16(low, high);
        }
        result = Simd::Or(result, alphaMask);
        Simd::Store(colour + i, Simd::Or(Simd::And(pass, result), Simd::AndNot(pass, destination)));
    }
    return i;
}

template <class Simd, bool kTextured, bool kModulate, bool kBlend>
GroupFunction PickGroupsForDepth(const SpanShape& shape)
{
    if (!shape.depthTest) {
        return &ShadeGroups<Simd, kTextured, kModulate, kBlend, false, false>;
    }
    return shape.depthWrite ? &ShadeGroups<Simd, kTextured, kModulate, kBlend, true, true>
                            : &ShadeGroups<Simd, kTextured, kModulate, kBlend, true, false>;
}

template <class Simd, bool kTextured, bool kModulate>
GroupFunction PickGroupsForBlend(const SpanShape& shape)
{
    return shape.blend ? PickGroupsForDepth<Simd, kTextured, kModulate, true>(shape)
                       : PickGroupsForDepth<Simd, kTextured, kModulate, false>(shape);
}

template <class Simd>
GroupFunction PickGroups(const SpanShape& shape)
{
    if (!shape.textured) {
        return PickGroupsForBlend<Simd, false, false>(shape);
    }
    return shape.modulate ? PickGroupsForBlend<Simd, true, true>(shape) : PickGroupsForBlend<Simd, true, false>(shape);
}
