/*
 * Converts between interleaved float samples and Ogg Vorbis files. Writing passes data down a
 * chain: samples go into the analysis buffer, come out as blocks, become packets and are gathered
 * into Ogg pages for the file. The three header packets must enter the stream before any audio.
 * Reading lets vorbisfile do the reverse and interleaves its per-channel output again.
 */
#include "Ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace draug::synth {

void WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
                    float quality) {
    if (channels < 1) throw std::runtime_error(path + ": no channels to encode");
    // The smart pointer closes the file on every way out, including the throws below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!out) throw std::runtime_error(path + ": cannot write");
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, std::clamp(quality, -0.1f, 1.0f)) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error(path + ": the Vorbis encoder refuses " + std::to_string(channels) + " channels at " +
                                 std::to_string(sampleRate) + " Hz");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "draugheim musicgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x44524147);  // any serial; one stream per file
    bool ok = true;
    // After the first failed write, ok stays false and later pages are skipped. The error is
    // thrown at the end, once the library objects have been cleared.
    auto write = [&](const ogg_page& page) {
        ok = ok && std::fwrite(page.header, 1, page.header_len, out.get()) == static_cast<size_t>(page.header_len) &&
             std::fwrite(page.body, 1, page.body_len, out.get()) == static_cast<size_t>(page.body_len);
    };
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing forces the headers out even if their last page is not full, because the Vorbis
    // mapping requires audio to begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) write(page);

    // Whole frames are counted, so an incomplete last one is dropped: 7 stereo samples give 3
    // frames.
    const size_t frames = samples.size() / channels;
    constexpr size_t kChunk = 4096;
    ogg_packet packet;
    // The loop needs one extra turn with n = 0 to signal the end. For 10000 frames n is 4096,
    // 4096, 1808 and then 0, and that last turn also drains the remaining blocks.
    for (size_t at = 0;; at += kChunk) {
        size_t n = at < frames ? std::min(kChunk, frames - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = std::clamp(samples[(at + i) * channels + c], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0: the end of the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) write(page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) write(page);
    // The block and the DSP state go before info, since the DSP state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Data may still sit in the stdio buffer, so the flush is what reveals a late error such as a
    // full disk.
    if (!ok || std::fflush(out.get()) != 0) throw std::runtime_error(path + ": cannot write");
}

WavData ReadOggVorbis(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) throw std::runtime_error(path + ": not an Ogg Vorbis file");
    vorbis_info* info = ov_info(&file, -1);
    WavData w;
    w.channels = info->channels;
    w.sampleRate = static_cast<int>(info->rate);
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // The count is in frames per channel and may be less than 4096 before the end; 0 means end
        // of file and a negative value an error.
        long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&file);
            throw std::runtime_error(path + ": damaged Ogg Vorbis data");
        }
        if (n == 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < w.channels; ++c) w.samples.push_back(pcm[c][i]);
    }
    ov_clear(&file);
    return w;
}

}  // namespace draug::synth
