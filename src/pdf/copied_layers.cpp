#include "pdf/copied_layers.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using oh = QPDFObjectHandle;

// Every object the output's pages reach: their content, resources, forms, annotations and,
// through them, the layers (and layer expressions) they are drawn under.
std::set<QPDFObjGen> reached_from_pages(QPDF& out) {
    std::set<QPDFObjGen> seen;
    std::vector<oh> waiting{out.getRoot().getKey("/Pages")};
    while (!waiting.empty()) {
        oh object = waiting.back();
        waiting.pop_back();
        if (object.isIndirect() && !seen.insert(object.getObjGen()).second) continue;
        if (object.isStream()) object = object.getDict();
        if (object.isDictionary())
            for (const auto& [key, value] : object.ditems()) waiting.push_back(value);
        else if (object.isArray())
            for (auto item : object.aitems()) waiting.push_back(item);
    }
    return seen;
}

oh names_of(const std::set<std::string>& names) {
    auto array = oh::newArray();
    for (const auto& name : names) array.appendItem(oh::newName(name));
    return array;
}

std::set<QPDFObjGen> objects_in(oh array) {
    std::set<QPDFObjGen> objects;
    if (array.isArray())
        for (auto item : array.aitems())
            if (item.isIndirect()) objects.insert(item.getObjGen());
    return objects;
}

std::set<std::string> name_set(oh value) {
    std::set<std::string> names;
    if (value.isName()) names.insert(value.getName());
    if (value.isArray())
        for (auto item : value.aitems())
            if (item.isName()) names.insert(item.getName());
    return names;
}

// The layers of several files gathered into one default configuration.
class layer_merge {
public:
    explicit layer_merge(QPDF& out) : out_(out), reached_(reached_from_pages(out)) {}

    void add(QPDF& source) {
        auto properties = source.getRoot().getKeyIfDict("/OCProperties");
        if (!properties.isDictionary()) return;
        auto config = properties.getKeyIfDict("/D");
        std::map<QPDFObjGen, oh> copies = kept_layers(properties.getKey("/OCGs"));
        if (copies.empty()) return;
        auto copy_of = [&](oh item) {
            auto found = item.isIndirect() ? copies.find(item.getObjGen()) : copies.end();
            return found == copies.end() ? oh::newNull() : found->second;
        };
        // A layer is off where its file starts every layer off and does not name it on, or
        // starts them on (or as they were) and names it off.
        const bool all_off = config.getKeyIfDict("/BaseState").isNameAndEquals("/OFF");
        const auto named = objects_in(config.getKeyIfDict(all_off ? "/ON" : "/OFF"));
        for (auto item : items_of(properties.getKey("/OCGs"))) {
            auto copy = copy_of(item);
            if (copy.isNull()) continue;
            keep_apart(copy);
            layers_.appendItem(copy);
            if (named.count(item.getObjGen()) != 0 ? !all_off : all_off) off_.appendItem(copy);
        }
        // A file without a panel order shows its layers in the order it lists them.
        auto order = config.getKeyIfDict("/Order");
        auto panel = order.isArray() ? panel_items(order, copy_of)
                                     : items_of(kept_items(properties.getKey("/OCGs"), copy_of));
        for (auto item : panel) order_.appendItem(item);
        add_settings(config, copy_of);
    }

    // The catalog's /OCProperties, or null when no file left a layer in the output.
    oh properties() {
        if (layers_.getArrayNItems() == 0) return oh::newNull();
        auto config = oh::newDictionary();
        if (!name_.isNull()) config.replaceKey("/Name", name_);
        config.replaceKey("/Order", order_);
        if (off_.getArrayNItems() > 0) config.replaceKey("/OFF", off_);
        if (radio_groups_.getArrayNItems() > 0) config.replaceKey("/RBGroups", radio_groups_);
        if (locked_.getArrayNItems() > 0) config.replaceKey("/Locked", locked_);
        if (!usages_.empty()) {
            auto automatic = oh::newArray();
            for (const auto& [key, usage] : usages_) automatic.appendItem(usage);
            config.replaceKey("/AS", automatic);
        }
        if (intents_ != std::set<std::string>{"/View"}) config.replaceKey("/Intent", names_of(intents_));
        auto properties = oh::newDictionary();
        properties.replaceKey("/OCGs", layers_);
        properties.replaceKey("/D", config);
        return out_.makeIndirectObject(properties);
    }

private:
    using copy_lookup = std::function<oh(oh)>;

    // Radio-button groups, locks, automatic states, intents and the configuration's name.
    void add_settings(oh config, const copy_lookup& copy_of) {
        for (auto group : items_of(config.getKeyIfDict("/RBGroups"))) {
            auto kept = kept_items(group, copy_of);
            if (kept.getArrayNItems() > 0) radio_groups_.appendItem(kept);
        }
        for (auto item : items_of(kept_items(config.getKeyIfDict("/Locked"), copy_of))) locked_.appendItem(item);
        for (auto usage : items_of(config.getKeyIfDict("/AS"))) add_usage(usage, copy_of);
        auto intent = config.getKeyIfDict("/Intent");
        for (const auto& name : intent.isNull() ? std::set<std::string>{"/View"} : name_set(intent))
            intents_.insert(name);
        auto name = config.getKeyIfDict("/Name");
        if (name.isString() && name_.isNull()) name_ = oh::newString(name.getStringValue());
    }

    static std::vector<oh> items_of(oh array) { return array.isArray() ? array.getArrayAsVector() : std::vector<oh>{}; }

    static oh kept_items(oh array, const copy_lookup& copy_of) {
        auto kept = oh::newArray();
        for (auto item : items_of(array))
            if (auto copy = copy_of(item); !copy.isNull()) kept.appendItem(copy);
        return kept;
    }

    // The file's layers the output's pages still draw through, each by its copy. A layer qpdf
    // has not copied yet is copied here only to be looked up, and is never written. A damaged
    // file may list anything as a layer; qpdf copies no page that way.
    std::map<QPDFObjGen, oh> kept_layers(oh layers) {
        std::map<QPDFObjGen, oh> copies;
        for (auto layer : items_of(layers)) {
            if (!layer.isIndirect() || !layer.isDictionary() || layer.getKey("/Type").isNameAndEquals("/Page"))
                continue;
            auto copy = out_.copyForeignObject(layer);
            if (reached_.count(copy.getObjGen()) != 0) copies.emplace(layer.getObjGen(), copy);
        }
        return copies;
    }

    // The file's layers panel with the layers the output lacks left out: a nested array lists the
    // layers under the one before it (or under its first entry, a title), so a missing layer's
    // nested layers move up a level and a title left with nothing under it goes.
    static std::vector<oh> panel_items(oh order, const copy_lookup& copy_of, int depth = 0) {
        std::vector<oh> items;
        bool parent_left_out = false;
        for (auto item : items_of(order)) {
            if (item.isArray()) {
                if (depth > deepest_panel) continue;
                auto nested = panel_items(item, copy_of, depth + 1);
                const bool titled = !nested.empty() && nested.front().isString();
                if (nested.size() <= (titled ? 1u : 0u)) continue;
                if (parent_left_out && !titled)
                    items.insert(items.end(), nested.begin(), nested.end());
                else
                    items.push_back(oh::newArray(nested));
                parent_left_out = false;
            } else if (item.isString()) {
                items.push_back(oh::newString(item.getStringValue()));
                parent_left_out = false;
            } else {
                auto copy = copy_of(item);
                parent_left_out = copy.isNull();
                if (!parent_left_out) items.push_back(copy);
            }
        }
        return items;
    }

    // Usage applications of one event and category (printing, viewing, ...) become one, listing
    // the layers of every file that has it.
    void add_usage(oh usage, const copy_lookup& copy_of) {
        if (!usage.isDictionary()) return;
        auto event = usage.getKey("/Event");
        auto categories = name_set(usage.getKey("/Category"));
        if (!event.isName() || categories.empty()) return;
        auto layers = kept_items(usage.getKey("/OCGs"), copy_of);
        if (layers.getArrayNItems() == 0) return;
        auto& merged = usages_[{event.getName(), categories}];
        if (!merged.isInitialized()) {
            merged = oh::newDictionary();
            merged.replaceKey("/Event", oh::newName(event.getName()));
            merged.replaceKey("/Category", names_of(categories));
            merged.replaceKey("/OCGs", oh::newArray());
        }
        auto listed = merged.getKey("/OCGs");
        for (auto layer : items_of(layers)) listed.appendItem(layer);
    }

    // Readers built on MuPDF set a layer's state from the lists of layers on and off by comparing
    // dictionaries, not objects: of layers with equal dictionaries (one name in two files, a book
    // combined with its copy) the first takes the state listed for any of them and the others
    // keep the base state. A layer whose dictionary equals one before it in the output is told
    // apart by a number of its own, under a key no reader acts on: its name, intent and usage
    // stay as they were.
    void keep_apart(oh layer) {
        if (!kept_apart_.insert(layer.getObjGen()).second) return;
        for (int copy = 1; !contents_seen_.insert(contents_of(layer)).second; ++copy)
            layer.replaceKey("/VintrelLayerCopy", oh::newInteger(copy));
    }

    // A dictionary as MuPDF compares it: its entries, with the objects they refer to by number.
    static std::string contents_of(oh dictionary) {
        std::string contents;
        for (auto [key, value] : dictionary.ditems()) contents += key + " " + value.unparse() + "\n";
        return contents;
    }

    static constexpr int deepest_panel = 50;  // a damaged file's panel may nest without end

    QPDF& out_;
    std::set<QPDFObjGen> reached_;
    oh layers_ = oh::newArray();
    oh off_ = oh::newArray();
    oh order_ = oh::newArray();
    oh radio_groups_ = oh::newArray();
    oh locked_ = oh::newArray();
    std::map<std::pair<std::string, std::set<std::string>>, oh> usages_;
    std::set<std::string> intents_;
    oh name_ = oh::newNull();
    std::set<QPDFObjGen> kept_apart_;
    std::set<std::string> contents_seen_;
};

// What the main file opens to, where the output has it.
void carry_page_mode(output_document& document) {
    if (!document.main_source) return;
    auto root = document.pdf->getRoot();
    auto mode = document.main_source->getRoot().getKey("/PageMode");
    const bool shown = (mode.isNameAndEquals("/UseOutlines") && root.hasKey("/Outlines")) ||
                       (mode.isNameAndEquals("/UseOC") && root.hasKey("/OCProperties"));
    if (shown) root.replaceKey("/PageMode", oh::newName(mode.getName()));
}

}  // namespace

void carry_layers_and_page_mode(output_document& document) {
    auto root = document.pdf->getRoot();
    root.removeKey("/OCProperties");
    bool any_layers = false;
    for (const auto& source : document.sources) any_layers |= source->getRoot().hasKey("/OCProperties");
    if (any_layers) {
        layer_merge merge(*document.pdf);
        for (const auto& source : document.sources) merge.add(*source);
        if (auto properties = merge.properties(); !properties.isNull()) {
            root.replaceKey("/OCProperties", properties);
            document.min_version.updateIfGreater(PDFVersion(1, 5));  // where optional content began
        }
    }
    carry_page_mode(document);
}
