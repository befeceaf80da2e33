/*
 * Writes the saved fields of the registered UI component classes to JSON, reads them back in place
 * and writes them again, expecting the same JSON. Comparing JSON and not values lets one loop
 * handle fields of any type.
 */
#include "platform/ui/UiClasses.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace platform {
namespace {

// Names references by a number, the way a content file names objects by id.
class NumberedReferences : public ReferenceContext {
public:
    // An id is the object's index in call order, so an object described twice gets two ids. Null
    // becomes JSON null and takes no number.
    nlohmann::json DescribeReference(const Object* object) override {
        if (object == nullptr) {
            return nullptr;
        }
        objects.push_back(const_cast<Object*>(object));
        return {{"id", objects.size() - 1}};
    }
    Object* ResolveJson(const nlohmann::json& value, const ClassInfo&) override {
        // An id that was never handed out makes at() throw, which fails the test.
        return objects.at(value.at("id").get<size_t>());
    }
    std::vector<Object*> objects;
};

TEST(UiClasses, EverySavedFieldSurvivesAContentFileRoundTrip) {
    World world;
    GameObject& object = world.CreateDetached("widget");
    ClassRegistry classes;
    RegisterUiClasses(classes);
    for (const ClassInfo* cls : classes.All()) {
        if (cls->name == "Component") {
            continue;  // registered as every class's base
        }
        ASSERT_TRUE(cls->isComponent) << cls->name;
        // A class without a create function cannot be instantiated, so there is no component whose
        // fields could be read.
        if (cls->create == nullptr) {
            continue;
        }
        Component& component = world.AddComponent(object, *cls);
        for (const FieldInfo* field : cls->allFields) {
            if (!field->IsSaved()) {
                continue;
            }
            // Fresh references for each field make the ids start again at 0.
            NumberedReferences refs;
            nlohmann::json written = field->ops->toJson(field->AddressIn(component), refs);
            EXPECT_TRUE(field->ops->fromJson(field->AddressIn(component), written, refs))
                << cls->name << "." << field->name << " = " << written.dump();
            EXPECT_EQ(field->ops->toJson(field->AddressIn(component), refs), written)
                << cls->name << "." << field->name;
        }
    }
}

}  // namespace
}  // namespace platform
