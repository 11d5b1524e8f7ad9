/*
 * Queues one drawing job per enemy texture and, when a job runs, paints a grid of enemy poses into
 * an image. A texture number is first turned into an enemy kind, the kind's sprite layout then
 * says which pose, step and facing belongs in which cell, and DrawEnemy paints each used cell.
 * Nothing is kept between jobs: each one works out its kind's cells afresh.
 */
#include <array>
#include <vector>

#include "DataParts.h"
#include "EnemyModel.h"
#include "common/DungeonRecords.h"
#include "common/EnemyFamilies.h"
#include "common/EnemySpriteLayout.h"

namespace {

struct CellContent {
    bool used = false;
    EnemyFrame frame;
    int facing = 0;
};

using TextureCells = std::array<CellContent, kEnemyCellsPerRow * kEnemyCellsPerRow>;

// What each cell of a kind's textures shows, from the shared cell tables. Cells that several
// poses share (the mirrored facings, special frames that reuse the attack) are drawn once, with
// the first pose that names them.
std::vector<TextureCells> AssignCells(int kind)
{
    const int layout = EnemyFamilySpriteLayout(FamilyOfKind(kind));
    const EnemySpriteLayout& record = EnemySpriteLayoutRecord(layout);
    std::vector<TextureCells> textures(EnemyLayoutTextureCount(layout));
    auto assign = [&](EnemySpriteCell cell, EnemyFrame frame, int facing) {
        CellContent& content = textures.at(cell.textureOffset)[cell.row * kEnemyCellsPerRow + cell.column];
        if (!content.used) {
            content = {true, frame, facing};
        }
    };
    auto drawn = [layout](int facing) { return EnemyDrawnFacing(layout, facing) == facing; };
    for (int facing = 0; facing < kEnemyFacingCount; ++facing) {
        // Walk cells run three to a facing, so facing 2, step 1 is small cell 7. A facing that is
        // shown by mirroring another fails drawn and claims no cell.
        for (int step = 0; step < 3 && drawn(facing); ++step) {
            assign(EnemySmallCell(record.smallLayout, facing * 3 + step), {EnemyPose::Walk, step}, facing);
        }
    }
    assign(EnemySmallCell(record.smallLayout, kSmallSleepCell), {EnemyPose::Sleep, 0}, 0);
    for (int facing = 0; facing < kEnemyFacingCount; ++facing) {
        if (drawn(facing)) {
            assign(EnemyBigCell(record.bigLayout, kBigHurtCells + facing), {EnemyPose::Hurt, 0}, facing);
        }
    }
    // Attack must stay ahead of Special, because assign keeps the first pose to claim a cell.
    for (const EnemyPose pose : {EnemyPose::Attack, EnemyPose::Special}) {
        const int first = pose == EnemyPose::Attack ? 0 : kBigSpecialCells;
        for (int facing = 0; facing < kEnemyFacingCount; ++facing) {
            for (int step = 0; step < 2 && drawn(facing); ++step) {
                assign(EnemyBigCell(record.bigLayout, first + facing * 2 + step), {pose, step}, facing);
            }
        }
    }
    return textures;
}

int KindOfTexture(int texture)
{
    int kind = 0;
    // Needs texture bases that rise with the kind. With bases 0, 2 and 5, texture 3 stops at kind
    // 1; the last kind takes everything from its base up.
    while (kind + 1 < kEnemyKindCount && EnemyTextureBase(kind + 1) <= texture) {
        ++kind;
    }
    return kind;
}

CImage DrawEnemyTexture(int texture)
{
    const int kind = KindOfTexture(texture);
    const std::vector<TextureCells> textures = AssignCells(kind);
    const TextureCells& cells = textures.at(texture - EnemyTextureBase(kind));
    CImage image(kEnemyTextureSide, kEnemyTextureSide);
    for (int index = 0; index < static_cast<int>(cells.size()); ++index) {
        if (cells[index].used) {
            // Reverses the row * kEnemyCellsPerRow + column index that AssignCells used.
            const PixelRect cell{index % kEnemyCellsPerRow * kEnemyCellSide, index / kEnemyCellsPerRow * kEnemyCellSide,
                                 kEnemyCellSide, kEnemyCellSide};
            DrawEnemy(image, cell, kind, cells[index].frame, cells[index].facing);
        }
    }
    return image;
}

}  // namespace

void AddEnemyTextures(TextureJobs& jobs)
{
    for (int texture = 0; texture < kEnemyTextureCount; ++texture) {
        // The texture number is captured by value because the job outlives this pass of the loop.
        jobs.push_back({kEnemyFirstTextureEntry + texture, [texture]() { return DrawEnemyTexture(texture); }});
    }
}
