/*
 * Hands out the Save button's picture as a future, from a drawing begun ahead or one started on
 * demand.
 */
#include "app/SavePicture.h"

#include "viewer/Symbols.h"
#include "lib/Lumo.Graphics.h"

namespace current {

namespace {

std::future<plat::TPicture> DrawSavePicture()
{
    return std::async(std::launch::async, [] {
        plat::TPicture picture = plat::TPicture::AsPng(glim::SaveSymbol());
        lumo::PrepareToDraw(picture);
        return picture;
    });
}

std::future<plat::TPicture> &BegunPicture()
{
    static std::future<plat::TPicture> begun;
    return begun;
}

} // namespace

void BeginSavePicture()
{
    BegunPicture() = DrawSavePicture();
}

std::future<plat::TPicture> TakeSavePicture()
{
    std::future<plat::TPicture> &begun = BegunPicture();
    // The move leaves begun invalid, so a second take starts a drawing of its own.
    return begun.valid() ? std::move(begun) : DrawSavePicture();
}

} // namespace current
