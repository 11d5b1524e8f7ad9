/*
 * Feeds two sample channels through libvorbis block by block and gathers the finished Ogg pages in
 * a byte vector. EncodeOggVorbis sets up the library objects in the order they depend on each
 * other, writes the three header packets, then hands over the samples and calls Drain after each
 * block. CVorbisEncoding owns those objects, so every early return releases just what was set up.
 * The returns of false come before the first page is added, so a failed call leaves the image
 * empty.
 */
#include "music/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

constexpr int kBlockFrames = 4096;

void AppendPage(const ogg_page& page, std::vector<std::uint8_t>& image)
{
    // The page only points into the stream's own buffers, which later calls reuse, so its bytes
    // are copied at once.
    image.insert(image.end(), page.header, page.header + page.header_len);
    image.insert(image.end(), page.body, page.body + page.body_len);
}

// The libvorbis objects of one encoding, cleared on every path.
class CVorbisEncoding {
public:
    CVorbisEncoding() { vorbis_info_init(&info); }
    ~CVorbisEncoding()
    {
        // Cleared in reverse order of setup, because the block refers to the dsp state and the dsp
        // state to the info.
        if (streamReady) {
            ogg_stream_clear(&stream);
        }
        if (blockReady) {
            vorbis_block_clear(&block);
        }
        if (dspReady) {
            vorbis_dsp_clear(&dsp);
        }
        if (commentReady) {
            vorbis_comment_clear(&comment);
        }
        vorbis_info_clear(&info);
    }
    CVorbisEncoding(const CVorbisEncoding&) = delete;
    CVorbisEncoding& operator=(const CVorbisEncoding&) = delete;

    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool commentReady = false;
    bool dspReady = false;
    bool blockReady = false;
    bool streamReady = false;
};

// Moves every finished packet into pages, and full pages into the image.
void Drain(CVorbisEncoding& e, std::vector<std::uint8_t>& image)
{
    // The packet argument is null because packets come out through the bitrate calls instead. One
    // block may yield no packet yet, and a packet may not fill a page; the remainder waits inside
    // the stream.
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
            ogg_stream_packetin(&e.stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&e.stream, &page) != 0) {
                AppendPage(page, image);
            }
        }
    }
}

}  // namespace

bool EncodeOggVorbis(const std::vector<float>& left, const std::vector<float>& right, unsigned sampleRate,
                     float quality, const std::vector<OggComment>& comments, int serial,
                     std::vector<std::uint8_t>& image)
{
    image.clear();
    if (left.size() != right.size()) {
        return false;
    }
    CVorbisEncoding e;
    if (vorbis_encode_init_vbr(&e.info, 2, static_cast<long>(sampleRate), quality) != 0) {
        return false;
    }
    vorbis_comment_init(&e.comment);
    e.commentReady = true;
    for (const OggComment& c : comments) {
        vorbis_comment_add_tag(&e.comment, c.tag.c_str(), c.value.c_str());
    }
    if (vorbis_analysis_init(&e.dsp, &e.info) != 0) {
        return false;
    }
    e.dspReady = true;
    vorbis_block_init(&e.dsp, &e.block);
    e.blockReady = true;
    ogg_stream_init(&e.stream, serial);
    e.streamReady = true;

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &headerComment);
    ogg_stream_packetin(&e.stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out, since audio must begin on a fresh page.
    while (ogg_stream_flush(&e.stream, &page) != 0) {
        AppendPage(page, image);
    }

    for (std::size_t at = 0; at < left.size(); at += kBlockFrames) {
        const int frames = static_cast<int>(std::min<std::size_t>(kBlockFrames, left.size() - at));
        float** buffer = vorbis_analysis_buffer(&e.dsp, frames);
        std::copy_n(left.begin() + at, frames, buffer[0]);
        std::copy_n(right.begin() + at, frames, buffer[1]);
        vorbis_analysis_wrote(&e.dsp, frames);
        Drain(e, image);
    }
    // Writing zero frames marks the end, which releases the samples still held back for
    // overlapping blocks.
    vorbis_analysis_wrote(&e.dsp, 0);
    Drain(e, image);
    while (ogg_stream_flush(&e.stream, &page) != 0) {
        AppendPage(page, image);
    }
    return true;
}
