# The folders of src/, one row a layer, in layer order: a folder uses only the folders of earlier
# rows, and the folders of one row do not use each other. This is the one list of folders: it
# adds each folder's library and its tests, makes the app's link list and class registration,
# and gives the layer test its rows. docs/conventions.md gives each row its text; a test checks
# that the table's folder column equals this list.
set(DRESSUP_LAYERS
    "platform/base"
    "platform/settings"
    "platform/core"
    "platform/assets"
    "platform/content platform/input platform/physics2d platform/audio platform/anim"
    "platform/ui"
    "platform/render"
    "platform/services"
    "platform/backends"
    "framework"
    "wardrobe"
    "sound"
    "links"
    "diagnostics"
    "effects"
    "ads"
    "screens"
    "locks gallery textures"
    "looks"
    "dressup"
    "samples"
    "app"
)
# The test folders that test the game as a whole rather than one folder.
set(DRESSUP_WHOLE_GAME_TEST_FOLDERS scenarios layers)

# Every folder, in layer order.
set(DRESSUP_FOLDERS)
foreach(row IN LISTS DRESSUP_LAYERS)
    string(REPLACE " " ";" rowFolders "${row}")
    list(APPEND DRESSUP_FOLDERS ${rowFolders})
endforeach()

# The libraries a folder builds that the app links. A folder's library is named after it
# (platform/ui -> platform_ui, wardrobe -> game_wardrobe); the backends build several, and the
# app links only those it uses in every run (the window's come from the desktop library, loaded
# when a window opens).
function(dressup_folder_libraries folder out)
    if(folder STREQUAL "platform/backends" AND EMSCRIPTEN)
        set(${out} platform_backend_headless platform_backend_text platform_backend_desktop
            platform_backend_web PARENT_SCOPE)
    elseif(folder STREQUAL "platform/backends")
        set(${out} platform_backend_headless platform_backend_text platform_backend_desktop
            PARENT_SCOPE)
    elseif(folder MATCHES "^platform/(.+)$")
        set(${out} platform_${CMAKE_MATCH_1} PARENT_SCOPE)
    else()
        set(${out} game_${folder} PARENT_SCOPE)
    endif()
endfunction()

# Adds every listed folder of src/ in layer order, each of which must have its CMakeLists.txt
# and build its libraries; the app comes last and sees DRESSUP_FOLDER_LIBRARIES (what it links)
# and DRESSUP_CLASS_FOLDERS (folder=Name for each folder whose <Name>Classes.h registers classes).
function(dressup_add_source_folders)
    set(DRESSUP_FOLDER_LIBRARIES)
    set(DRESSUP_CLASS_FOLDERS)
    foreach(folder IN LISTS DRESSUP_FOLDERS)
        set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
        if(NOT EXISTS ${dir}/CMakeLists.txt)
            message(FATAL_ERROR "cmake/Folders.cmake lists src/${folder}, which has no CMakeLists.txt")
        endif()
        if(folder STREQUAL "app")
            continue()  # the app is added last, once it knows what to link
        endif()
        add_subdirectory(src/${folder})
        dressup_folder_libraries(${folder} libraries)
        foreach(library IN LISTS libraries)
            if(NOT TARGET ${library})
                message(FATAL_ERROR "src/${folder}/CMakeLists.txt does not build ${library}")
            endif()
        endforeach()
        list(APPEND DRESSUP_FOLDER_LIBRARIES ${libraries})
        dressup_classes_file(${folder} name)
        if(name)
            list(APPEND DRESSUP_CLASS_FOLDERS "${folder}=${name}")
        endif()
    endforeach()
    add_subdirectory(src/app)
endfunction()

# The <Name> of the folder's <Name>Classes.h (platform/ui -> Ui, dressup -> DressUp), or empty
# when the folder registers no classes.
function(dressup_classes_file folder out)
    get_filename_component(base ${folder} NAME)
    set(${out} "" PARENT_SCOPE)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src/${folder}
         ${PROJECT_SOURCE_DIR}/src/${folder}/*Classes.h)
    foreach(header IN LISTS headers)
        string(REGEX REPLACE "Classes\\.h$" "" name ${header})
        string(TOLOWER "${name}" lower)
        if(lower STREQUAL base)
            set(${out} ${name} PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Writes the app's RegisterAllClasses: one Register<Name>Classes call a folder with classes, in
# layer order.
function(dressup_write_class_registration path)
    set(includes "")
    set(calls "")
    foreach(entry IN LISTS DRESSUP_CLASS_FOLDERS)
        string(REPLACE "=" ";" parts "${entry}")
        list(GET parts 0 folder)
        list(GET parts 1 name)
        if(folder MATCHES "^platform/")
            set(space platform)
        else()
            set(space game)
        endif()
        string(APPEND includes "#include \"${folder}/${name}Classes.h\"\n")
        string(APPEND calls "    ${space}::Register${name}Classes(registry);\n")
    endforeach()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Classes.cpp.in ${path} @ONLY)
endfunction()

# Adds the test folder of every listed folder that has one, then the whole-game test folders.
# A folder below tests/ with a CMakeLists.txt that the list does not name, or a listed folder's
# tests without a CMakeLists.txt, stops the configure: such tests would never run.
function(dressup_add_test_folders)
    set(testsDir ${PROJECT_SOURCE_DIR}/tests)
    set(known ${DRESSUP_FOLDERS} ${DRESSUP_WHOLE_GAME_TEST_FOLDERS})
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${testsDir} ${testsDir}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        get_filename_component(folder ${list} DIRECTORY)
        if(NOT folder IN_LIST known)
            message(FATAL_ERROR "tests/${folder} is not a folder of cmake/Folders.cmake; "
                                "list it there, or its tests never run")
        endif()
    endforeach()
    foreach(folder IN LISTS DRESSUP_FOLDERS)
        if(EXISTS ${testsDir}/${folder}/CMakeLists.txt)
            add_subdirectory(${testsDir}/${folder} ${CMAKE_BINARY_DIR}/tests/${folder})
        else()
            file(GLOB sources ${testsDir}/${folder}/*.cpp)
            if(sources)
                message(FATAL_ERROR "tests/${folder} holds tests but no CMakeLists.txt")
            endif()
        endif()
    endforeach()
    foreach(folder IN LISTS DRESSUP_WHOLE_GAME_TEST_FOLDERS)
        if(NOT EXISTS ${testsDir}/${folder}/CMakeLists.txt)
            message(FATAL_ERROR "cmake/Folders.cmake lists tests/${folder}, which has no CMakeLists.txt")
        endif()
        add_subdirectory(${testsDir}/${folder} ${CMAKE_BINARY_DIR}/tests/${folder})
    endforeach()
endfunction()
