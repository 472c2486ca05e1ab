// An animal (assets/animals/*.json), read and checked, its meshes built.
#include "content/fighters/AnimalKinds.h"
#include "engine/asset/AssetReader.h"
#include "tests/fuzz/FuzzTarget.h"

// Parses the raw bytes as a file called animals/Fuzz.json and builds the animal from the result.
// An accepted animal must have its hips and neck, and parts that refer only to things it holds. A
// refusal must be an AssetError that carries that same file name and begins its message with it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    fuzz::Expect<AssetError>(
        [&] {
            const content::AnimalKind animal = content::ParseAnimalKind(
                engine::asset::Node::Parse(fuzz::Text(data, size), "animals/Fuzz.json"));
            fuzz::Require(animal.HasBone("Hips") && animal.HasBone("Neck"),
                          "an animal without the limbs it needs");
            // The material is an index, so with two materials only 0 and 1 pass.
            for (const content::AnimalPart& p : animal.parts)
                fuzz::Require(p.mesh && p.material < animal.materials.size() && animal.HasBone(p.on),
                              "a part without its mesh, material or bone");
        },
        [](const std::exception& e) {
            const auto& error = static_cast<const AssetError&>(e);
            fuzz::Require(error.file() == "animals/Fuzz.json" && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
