#include "framework/CheckedComponent.h"
#include "framework/GeneralNumberFormat.h"
#include "platform/base/Log.h"

namespace game {

using platform::FieldInfo;
using platform::ValueKind;

void CheckedComponent::CheckSetup() {
    // allFields holds the public static and inherited public fields too.
    for (const FieldInfo* field : GetClass().allFields) {
        if (!ShouldCheckField(*field)) {
            continue;
        }
        switch (field->Kind()) {
            case ValueKind::Int32:
            case ValueKind::Float:
            case ValueKind::Double:
                CheckNumericValue(*field);
                break;
            case ValueKind::Text:
                CheckString(*field);
                break;
            case ValueKind::List:
                CheckArray(*field);
                break;
            case ValueKind::Reference:
            case ValueKind::Record:
                // An absent reference is not reported, marked CanBeNull or not: many are
                // optional in practice, and the code that needs one says so when it runs.
                // Records (colours, vectors) are never absent.
            case ValueKind::Other:
                break;
        }
    }
}

void CheckedComponent::CheckNumericValue(const FieldInfo& field) {
    std::optional<double> value = field.ops->asNumber(field.AddressIn(*this));
    if (!value) {
        return;
    }
    const double d = *value;
    // A value that is not a number is neither 0 nor below it, and passes.
    if (d == 0) {
        if (!field.Has<CanBeZero>()) {
            platform::Log::ErrorF(
                "{} is {} in {}. It can't be 0. You should set it to something != 0 in the "
                "Inspector",
                field.name, FormatGeneralNumber(d), PrintScriptLocation());
        }
    } else if (d < 0 && !field.Has<CanBeNegative>()) {
        platform::Log::ErrorF(
            "{} is {} in {}. It can't be < 0. You should set it to something >= 0 in the "
            "Inspector",
            field.name, FormatGeneralNumber(d), PrintScriptLocation());
    }
}

void CheckedComponent::CheckString(const FieldInfo& field) {
    if (field.ops->isEmptyText(field.AddressIn(*this)) && !field.Has<CanBeEmpty>()) {
        platform::Log::ErrorF("{} is empty in {}. You should set some text for it in the Inspector",
                              field.name, PrintScriptLocation());
    }
}

void CheckedComponent::CheckArray(const FieldInfo& field) {
    const void* value = field.AddressIn(*this);
    if (field.ops->listSize(value) == 0 && !field.Has<CanBeEmpty>()) {
        platform::Log::ErrorF(
            "{} array empty in {}. Make sure you have filled the array in Inspector", field.name,
            PrintScriptLocation());
    }
    // One line however many elements are absent; lists of plain values never have any.
    if (field.ops->listAbsentCount(value) > 0 && !field.Has<CanHaveNullElements>()) {
        platform::Log::ErrorF(
            "A null element found in array {} in {}. Make sure you set up the links to all array "
            "elemens in Inspector",
            field.name, PrintScriptLocation());
    }
}

}  // namespace game
