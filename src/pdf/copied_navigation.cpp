#include "pdf/copied_navigation.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <algorithm>
#include <set>

namespace {

using oh = QPDFObjectHandle;
using page_key = std::pair<const QPDF*, QPDFObjGen>;

// Each original page's first copy in the output's page order; pages deleted since do not count.
class first_copies {
public:
    explicit first_copies(const output_document& document) {
        std::map<QPDFObjGen, std::size_t> position;
        for (const auto& page : document.pdf->getAllPages()) position.emplace(page.getObjGen(), position.size());
        std::map<page_key, std::size_t> first_at;
        for (const auto& copied : document.copied_pages) {
            auto at = position.find(copied.copy.getObjGen());
            if (at == position.end()) continue;
            page_key key{copied.source.get(), copied.original};
            auto known = first_at.find(key);
            if (known != first_at.end() && known->second < at->second) continue;
            first_at[key] = at->second;
            copy_[key] = copied.copy;
        }
    }

    // The copy of `page` of `source`; null when that page is not in the output.
    oh of(const QPDF& source, oh page) const {
        if (!page.isIndirect()) return oh::newNull();
        auto found = copy_.find({&source, page.getObjGen()});
        return found == copy_.end() ? oh::newNull() : found->second;
    }

private:
    std::map<page_key, oh> copy_;
};

// The destination an annotation or an outline item goes to within its own file (an explicit one
// or a name), or nothing when it goes nowhere in the file (a web address, another file, none).
std::optional<oh> internal_destination(oh item) {
    if (item.hasKey("/Dest")) return item.getKey("/Dest");
    auto action = item.getKey("/A");
    if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) return action.getKey("/D");
    return std::nullopt;
}

// The destination a name stands for: a name in the file's /Dests, a string in its /Names tree.
oh named_destination(QPDF& source, oh name) {
    oh found = oh::newNull();
    auto root = source.getRoot();
    if (name.isName()) {
        found = root.getKeyIfDict("/Dests").getKeyIfDict(name.getName());
    } else if (name.isString()) {
        auto tree = root.getKeyIfDict("/Names").getKeyIfDict("/Dests");
        if (tree.isDictionary()) QPDFNameTreeObjectHelper(tree, source).findObject(name.getUTF8Value(), found);
    }
    return found.isDictionary() ? found.getKey("/D") : found;
}

// The page a destination goes to in its file; null when none.
oh destination_page(QPDF& source, oh dest) {
    if (dest.isName() || dest.isString()) dest = named_destination(source, dest);
    return dest.isArray() && dest.getArrayNItems() > 0 ? dest.getArrayItem(0) : oh::newNull();
}

// A destination's view ("/XYZ 10 20 null") kept, its page exchanged for the copy.
oh copied_destination(oh dest, const oh& page) {
    auto copy = oh::newArray({page});
    if (dest.isArray())
        for (int i = 1; i < dest.getArrayNItems(); ++i)
            copy.appendItem(oh::parse(dest.getArrayItem(i).unparseResolved()));
    else
        copy.appendItem(oh::newName("/Fit"));
    return copy;
}

// Hangs `items` under `parent` in order. The count is how many items show below `parent` once
// it is open, negative while it is closed.
void hang(oh parent, const std::vector<oh>& items, bool closed) {
    if (items.empty()) return;
    long long shown = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        oh item = items[i];
        item.replaceKey("/Parent", parent);
        if (i > 0) item.replaceKey("/Prev", items[i - 1]);
        if (i + 1 < items.size()) item.replaceKey("/Next", items[i + 1]);
        auto count = item.getKey("/Count");
        shown += 1 + (count.isInteger() ? std::max(count.getIntValue(), 0LL) : 0);
    }
    parent.replaceKey("/First", items.front());
    parent.replaceKey("/Last", items.back());
    parent.replaceKey("/Count", oh::newInteger(closed ? -shown : shown));
}

class navigation_copier {
public:
    explicit navigation_copier(output_document& document) : out_(*document.pdf), copies_(document) {}

    // An internal link goes to the copy of its page, or goes when its page is not in the output.
    void point(const copied_link& link) {
        oh original = link.original;
        auto dest = internal_destination(original);
        if (!dest) return;
        auto explicit_dest = dest->isArray() ? *dest : named_destination(*link.source, *dest);
        auto page = copies_.of(*link.source, destination_page(*link.source, explicit_dest));
        auto copy = link.copy;
        if (page.isNull()) {
            remove_annotation(link.page, copy);
        } else if (original.hasKey("/Dest")) {
            copy.replaceKey("/Dest", copied_destination(explicit_dest, page));
        } else {
            auto action = copy.getKey("/A").shallowCopy();
            action.replaceKey("/D", copied_destination(explicit_dest, page));
            copy.replaceKey("/A", action);
        }
    }

    // The source's outline items after those already copied. A damaged file's outlines may loop
    // back on themselves: each item is read once, and no deeper than any real outline goes.
    void copy_outlines(QPDF& source, std::vector<oh>& items) {
        std::set<QPDFObjGen> seen;
        auto copied = copy_kids(source, source.getRoot().getKeyIfDict("/Outlines"), seen, 0);
        items.insert(items.end(), copied.begin(), copied.end());
    }

private:
    static constexpr int deepest_outline = 50;

    std::vector<oh> copy_kids(QPDF& source, oh parent, std::set<QPDFObjGen>& seen, int depth) {
        std::vector<oh> kids;
        if (!parent.isDictionary() || depth > deepest_outline) return kids;
        for (oh item = parent.getKey("/First"); item.isDictionary(); item = item.getKey("/Next")) {
            if (item.isIndirect() && !seen.insert(item.getObjGen()).second) break;
            auto copied = copy(source, item, seen, depth);
            kids.insert(kids.end(), copied.begin(), copied.end());
        }
        return kids;
    }

    // The item with its children; or, when the page it goes to is not in the output, its
    // children in its place. An item that goes nowhere in its file keeps its title alone.
    std::vector<oh> copy(QPDF& source, oh item, std::set<QPDFObjGen>& seen, int depth) {
        std::vector<oh> kids = copy_kids(source, item, seen, depth + 1);
        oh page = oh::newNull();
        oh dest = oh::newNull();
        if (auto internal = internal_destination(item)) {
            dest = internal->isName() || internal->isString() ? named_destination(source, *internal) : *internal;
            page = copies_.of(source, destination_page(source, dest));
            if (page.isNull()) return kids;
        }
        auto copy = out_.makeIndirectObject(oh::newDictionary());
        auto title = item.getKey("/Title");
        copy.replaceKey("/Title", oh::newUnicodeString(title.isString() ? title.getUTF8Value() : std::string()));
        if (!page.isNull()) copy.replaceKey("/Dest", copied_destination(dest, page));
        auto count = item.getKey("/Count");
        hang(copy, kids, count.isInteger() && count.getIntValue() < 0);
        return {copy};
    }

    static void remove_annotation(oh page, const oh& annotation) {
        auto annotations = page.getKey("/Annots");
        if (!annotations.isArray()) return;
        auto kept = oh::newArray();
        for (auto& other : annotations.aitems())
            if (other.getObjGen() != annotation.getObjGen()) kept.appendItem(other);
        page.replaceKey("/Annots", kept);
    }

    QPDF& out_;
    first_copies copies_;
};

}  // namespace

void point_navigation_at_copies(output_document& document) {
    navigation_copier copier(document);
    for (const auto& link : document.copied_links) copier.point(link);
    std::vector<QPDF*> sources;  // in the order their pages were first copied
    for (const auto& copied : document.copied_pages)
        if (std::find(sources.begin(), sources.end(), copied.source.get()) == sources.end())
            sources.push_back(copied.source.get());
    std::vector<oh> items;
    for (auto* source : sources) copier.copy_outlines(*source, items);
    auto root = document.pdf->getRoot();
    if (items.empty()) {
        root.removeKey("/Outlines");
        return;
    }
    auto top = document.pdf->makeIndirectObject(oh::parse("<< /Type /Outlines >>"));
    hang(top, items, false);
    root.replaceKey("/Outlines", top);
}
