#pragma once

#include "model/IndexedArrays.h"
#include "reconcile/TextScanIndex.h"

#include <QString>
#include <memory>
#include <vector>

// The grams of the texts a run's text scans query with, kept by item and method: each volume of
// a wave scans the campaign's texts again, by each of its methods, and most of them have not
// changed since the volume before. A kept entry serves only the same text under the same
// settings; another text (a caption the run changed, a parent's value) has its grams made
// again. The grams given stay where they are as long as the cache.
class CQueryGramCache
{
public:
    using SQueryGrams = CTextScanIndex::SQueryGrams;

    // The grams of the item's text by the method (a small number), made on first use.
    SQueryGrams Get(int itemId, int method, const QString& text,
                    const CTextScanIndex::SSettings& settings);

private:
    struct SEntry
    {
        QString Text;
        const CTextScanIndex::SGramCount* Grams = nullptr;
        int Count = 0;
        int Total = 0;
        bool Made = false;
        bool UpperCase = false;
        bool Trim = false;
    };

    // Room for grams that stays where it is: the grams given out are not moved by later ones.
    const CTextScanIndex::SGramCount* Keep(const std::vector<CTextScanIndex::SGramCount>& grams);

    std::vector<pelko_wave::CIdIndex> m_byMethod; // by method: item id -> entry
    std::vector<SEntry> m_entries;
    std::vector<std::unique_ptr<CTextScanIndex::SGramCount[]>> m_blocks;
    size_t m_blockSize = 0;
    size_t m_blockUsed = 0;
    // Scratch space.
    std::vector<CTextScanIndex::SGramCount> m_made;
    std::vector<uint32_t> m_keys;
};
