/*
 * Answers requests for articles, their images, categories and tiles from SQL tables. Each record
 * is kept whole as JSON in a data column, and the fields that queries need are copied into columns
 * beside it, so a write must set both. Handlers check the request and the stored row first, then
 * write, and answer with the record as it now stands. Articles are written through storeArticle,
 * which fills in missing identity fields, while the image lives in a column of its own and only
 * its change stamp is part of the JSON. Values derived from other tables are added on reading and
 * removed from incoming records before saving.
 */
#include "routes_catalogue.h"

#include "record_merge.h"
#include "search_filter.h"
#include "sync_mirror.h"

#include <QUuid>

namespace mwsim {

namespace {
QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Json readJson(const QVariant& data)
{
    // The data columns hold JSON as text, which the parser takes as UTF-8 bytes.
    return js::parse(data.toByteArray());
}

// The answer of a pull: how many records were taken over.
SimResponse pulled(int count)
{
    return SimResponse::json(Json{{"count", count}});
}

QByteArray imageType(const QByteArray& bytes)
{
    // No type is stored with an image, so it is told from the first bytes each time the image is
    // read; anything else goes out as plain binary data.
    if (bytes.startsWith("\x89PNG")) return "image/png";
    if (bytes.startsWith("\xff\xd8")) return "image/jpeg";
    if (bytes.startsWith("GIF8")) return "image/gif";
    return "application/octet-stream";
}
} // namespace

void CatalogueRoutes::install(SimRouter& router)
{
    using Args = SimRouter::Args;
    // The handlers run long after install() has returned. They copy this pointer or capture the
    // object itself, so the context and this object must live as long as requests can arrive.
    SimStore* store = &m_ctx.store;
    router.post(QStringLiteral("articles/search"), [this](const SimRequest& r, const Args&) { return searchArticles(r); });
    router.get(QStringLiteral("articles/nextId"), [store](const SimRequest&, const Args&) {
        // An empty table gives 1, and a highest number of 41 gives 42; gaps are not filled. The
        // number is not reserved: storeArticle counts again when an article arrives without one.
        return SimResponse::text(QString::number(store->scalar(QStringLiteral("SELECT COALESCE(MAX(article_id), 0) + 1 FROM articles")).toLongLong()));
    });
    // This pattern has the same shape as articles/nextId, registered before it, and
    // articles/categories, registered after it. The router must therefore prefer fixed segments to
    // placeholders, as registration order alone would not serve both.
    router.get(QStringLiteral("articles/{uuid}"), [this](const SimRequest&, const Args& a) { return getArticle(a.at(0)); });
    router.post(QStringLiteral("articles"), [this](const SimRequest& r, const Args&) { return saveArticle(r, {}); });
    router.post(QStringLiteral("articles/{uuid}"), [this](const SimRequest& r, const Args& a) { return saveArticle(r, a.at(0)); });
    router.del(QStringLiteral("articles/{uuid}"), [store](const SimRequest&, const Args& a) {
        // The row is looked up first, because a DELETE that matches nothing also succeeds and
        // could not be answered with 404.
        const bool found = store->scalar(QStringLiteral("SELECT COUNT(*) FROM articles WHERE uuid = ?"), {a.at(0)}).toInt() > 0;
        if (!found) return SimResponse::notFound(QStringLiteral("Article"));
        // The image is a column of the same row and goes with it.
        store->exec(QStringLiteral("DELETE FROM articles WHERE uuid = ?"), {a.at(0)});
        return SimResponse::json(Json::object());
    });
    router.get(QStringLiteral("articles/{uuid}/image"), [this](const SimRequest&, const Args& a) { return getImage(a.at(0)); });
    router.post(QStringLiteral("articles/{uuid}/image"), [this](const SimRequest& r, const Args& a) { return setImage(r, a.at(0)); });
    router.del(QStringLiteral("articles/{uuid}/image"), [this](const SimRequest&, const Args& a) { return deleteImage(a.at(0)); });
    router.post(QStringLiteral("articles/send-all-to-server"), [store](const SimRequest&, const Args&) {
        SyncMirror::push(*store, QStringLiteral("articles"));
        return SimResponse::json(Json::object());
    });
    router.post(QStringLiteral("articles/fetch-all-from-server"), [this](const SimRequest& r, const Args&) {
        return pulled(SyncMirror::pull(m_ctx, QStringLiteral("articles"), r.queryFlag(QStringLiteral("sync"))));
    });
    router.del(QStringLiteral("articles"), [store](const SimRequest&, const Args&) {
        // Tiles are not touched by this statement; withArticle shows a null article for a tile
        // whose article is gone.
        store->exec(QStringLiteral("DELETE FROM articles"));
        return SimResponse::json(Json::object());
    });

    router.get(QStringLiteral("articles/categories"), [this](const SimRequest&, const Args&) { return categories(); });
    router.post(QStringLiteral("articles/categories"), [this](const SimRequest& r, const Args&) { return saveCategory(r, {}); });
    router.post(QStringLiteral("articles/categories/{uuid}"), [this](const SimRequest& r, const Args& a) { return saveCategory(r, a.at(0)); });
    router.del(QStringLiteral("articles/categories/{uuid}"), [store](const SimRequest&, const Args& a) {
        if (store->scalar(QStringLiteral("SELECT COUNT(*) FROM categories WHERE uuid = ?"), {a.at(0)}).toInt() == 0) {
            return SimResponse::notFound(QStringLiteral("Category"));
        }
        store->exec(QStringLiteral("DELETE FROM categories WHERE uuid = ?"), {a.at(0)});
        return SimResponse::json(Json::object());
    });
    router.post(QStringLiteral("articles/categories/send-all-to-server"), [store](const SimRequest&, const Args&) {
        SyncMirror::push(*store, QStringLiteral("categories"));
        return SimResponse::json(Json::object());
    });
    router.post(QStringLiteral("articles/categories/fetch-all-from-server"), [this](const SimRequest& r, const Args&) {
        return pulled(SyncMirror::pull(m_ctx, QStringLiteral("categories"), r.queryFlag(QStringLiteral("sync"))));
    });
    router.del(QStringLiteral("articles/categories"), [store](const SimRequest&, const Args&) {
        store->exec(QStringLiteral("DELETE FROM categories"));
        return SimResponse::json(Json::object());
    });

    router.get(QStringLiteral("articles/shortcuts"), [this](const SimRequest& r, const Args&) { return shortcuts(r); });
    router.post(QStringLiteral("articles/shortcuts"), [this](const SimRequest& r, const Args&) { return saveShortcut(r, {}); });
    router.post(QStringLiteral("articles/shortcuts/{id}"), [this](const SimRequest& r, const Args& a) { return saveShortcut(r, a.at(0)); });
    router.del(QStringLiteral("articles/shortcuts/{id}"), [store](const SimRequest&, const Args& a) {
        // Text that is not a number turns into 0 here and is then looked up like any other id.
        if (store->scalar(QStringLiteral("SELECT COUNT(*) FROM shortcuts WHERE id = ?"), {a.at(0).toLongLong()}).toInt() == 0) {
            return SimResponse::notFound(QStringLiteral("Shortcut"));
        }
        // Tiles inside a group go with it.
        store->exec(QStringLiteral("DELETE FROM shortcuts WHERE id = ? OR parent_id = ?"), {a.at(0).toLongLong(), a.at(0).toLongLong()});
        return SimResponse::json(Json::object());
    });
}

// Inserts the article, or updates the one with the same uuid, and returns it with the filled-in
// values. It does not check for a missing name or a number already in use; saveArticle does that
// before calling, and other callers must do so themselves.
Json CatalogueRoutes::storeArticle(SimContext& ctx, Json article)
{
    if (js::str(article, "uuid").isEmpty()) article["uuid"] = js::s(newUuid());
    // A value of the wrong type counts as missing: a status sent as the text "2" is replaced by 1.
    if (!article.contains("status") || !article["status"].is_number_integer()) article["status"] = 1;
    if (!article.contains("articleId") || !article["articleId"].is_number_integer()) {
        // This is the same rule as articles/nextId, so a client that asked first gets the number
        // it saw unless another article came in between.
        article["articleId"] = ctx.store.scalar(QStringLiteral("SELECT COALESCE(MAX(article_id), 0) + 1 FROM articles")).toLongLong();
    }
    // The stock is kept as "qty", whichever key it came in.
    if (article.contains("quantity")) {
        // If both keys are sent, "quantity" wins: a quantity of 5 and a qty of 3 are stored as a
        // qty of 5.
        article["qty"] = article["quantity"];
        article.erase("quantity");
    }
    // The update names its columns and leaves out the image, so saving an article keeps its
    // picture; INSERT OR REPLACE would delete the row and lose it. The columns repeat fields of
    // the JSON for lookups, and name_fold holds the name case-folded, since SQLite by itself folds
    // only ASCII letters.
    ctx.store.exec(QStringLiteral("INSERT INTO articles (uuid, article_id, name, name_fold, gtin, category_uuid, data) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(uuid) DO UPDATE SET article_id = excluded.article_id, "
                                  "name = excluded.name, name_fold = excluded.name_fold, gtin = excluded.gtin, "
                                  "category_uuid = excluded.category_uuid, data = excluded.data"),
                   {js::str(article, "uuid"), article["articleId"].get<qlonglong>(), js::str(article, "name"),
                    js::str(article, "name").toCaseFolded(),
                    js::str(article, "gtin"), js::str(article, "categoryUuid"), QString::fromUtf8(js::dump(article))});
    return article;
}

SimResponse CatalogueRoutes::searchArticles(const SimRequest& request)
{
    // Maps the JSON field names a client may use to table columns. A name leads to name_fold, the
    // case-folded copy written by storeArticle, and not to the name as typed.
    static const QMap<QString, QString> columns = {{QStringLiteral("uuid"), QStringLiteral("uuid")},
                                                   {QStringLiteral("articleId"), QStringLiteral("article_id")},
                                                   {QStringLiteral("name"), QStringLiteral("name_fold")},
                                                   {QStringLiteral("gtin"), QStringLiteral("gtin")},
                                                   {QStringLiteral("categoryUuid"), QStringLiteral("category_uuid")}};
    SearchFilter filter;
    QString error;
    // A filter that cannot be built is answered with 400 and the builder's own message, before any
    // SQL runs.
    if (!SearchFilter::build(request.json(), columns, {QStringLiteral("article_id")}, &filter, &error,
                             {QStringLiteral("name_fold")})) {
        return SimResponse::badRequest(error);
    }
    // WHERE is written in every case, so the builder must supply an expression even for a search
    // without conditions. The values travel separately in filter.bindings, in the order of their
    // placeholders.
    QString sql = QStringLiteral("SELECT data FROM articles WHERE ") + filter.where;
    sql += QStringLiteral(" ORDER BY ") + (filter.orderBy.isEmpty() ? QStringLiteral("article_id") : filter.orderBy);
    // A negative limit means no limit, while 0 is passed on and gives an empty list.
    if (filter.limit >= 0) sql += QStringLiteral(" LIMIT ") + QString::number(filter.limit);
    QSqlQuery query = m_ctx.store.exec(sql, filter.bindings);
    Json out = Json::array();
    while (query.next()) out.push_back(readJson(query.value(0)));
    return SimResponse::json(out);
}

SimResponse CatalogueRoutes::getArticle(const QString& uuid)
{
    const QVariant data = m_ctx.store.scalar(QStringLiteral("SELECT data FROM articles WHERE uuid = ?"), {uuid});
    // An invalid value means that no row matched.
    if (!data.isValid()) return SimResponse::notFound(QStringLiteral("Article"));
    return SimResponse::json(readJson(data));
}

// Serves both creation, with an empty uuid, and update, with the uuid from the path. All checks
// run on the finished article, after any merge, and nothing is written until they have passed.
SimResponse CatalogueRoutes::saveArticle(const SimRequest& request, const QString& uuid)
{
    Json incoming = request.json();
    if (!incoming.is_object()) return SimResponse::badRequest(QStringLiteral("The article must be a JSON object"));
    Json article = incoming;
    if (!uuid.isEmpty()) {
        const QVariant data = m_ctx.store.scalar(QStringLiteral("SELECT data FROM articles WHERE uuid = ?"), {uuid});
        if (!data.isValid()) return SimResponse::notFound(QStringLiteral("Article"));
        const Json stored = readJson(data);
        // With properties=gtin only the gtin is taken from the body and the rest stays as stored;
        // a listed field that the body lacks becomes null.
        article = mergeRecord(stored, incoming, request.queryValue(QStringLiteral("properties")));
        // The path decides which article is written. Without this line a body with no uuid would
        // make storeArticle assign a new one and add a second article.
        article["uuid"] = js::s(uuid);
        // A full replacement usually lacks the image stamp, but the image column survives the
        // save, so the stamp must be carried over to match it.
        if (stored.contains("imageLastModified") && !article.contains("imageLastModified")) {
            article["imageLastModified"] = stored["imageLastModified"];
        }
    } else if (!js::str(article, "uuid").isEmpty()
               && m_ctx.store.scalar(QStringLiteral("SELECT COUNT(*) FROM articles WHERE uuid = ?"), {js::str(article, "uuid")}).toInt() > 0) {
        // Creation must stop here, because storeArticle would update the existing article on a
        // uuid conflict.
        return SimResponse::error(409, QStringLiteral("An article with this uuid exists"));
    }
    // Checking after the merge lets a partial update leave the name out, since the stored one is
    // then in place.
    if (js::str(article, "name").isEmpty()) return SimResponse::badRequest(QStringLiteral("The article needs a name"));
    if (article.contains("articleId") && article["articleId"].is_number_integer()) {
        const QVariant owner = m_ctx.store.scalar(QStringLiteral("SELECT uuid FROM articles WHERE article_id = ?"),
                                                  {article["articleId"].get<qlonglong>()});
        // An article may send its own number again; only a number held by another uuid is refused.
        if (owner.isValid() && owner.toString() != js::str(article, "uuid")) {
            return SimResponse::error(409, QStringLiteral("The article number is taken"));
        }
    }
    return SimResponse::json(storeArticle(m_ctx, article));
}

SimResponse CatalogueRoutes::getImage(const QString& uuid)
{
    QSqlQuery query = m_ctx.store.exec(QStringLiteral("SELECT image FROM articles WHERE uuid = ?"), {uuid});
    // A missing row and a row without an image are different answers, 404 and 204, so the row is
    // tested before its value.
    if (!query.next()) return SimResponse::notFound(QStringLiteral("Article"));
    const QByteArray image = query.value(0).toByteArray();
    if (image.isEmpty()) return SimResponse::empty(204);
    return SimResponse::bytes(image, imageType(image));
}

// Stores the decoded bytes and a new stamp made of the time, "#" and six random hex digits, which
// tell apart two changes that fall on the same time.
SimResponse CatalogueRoutes::setImage(const SimRequest& request, const QString& uuid)
{
    const QVariant data = m_ctx.store.scalar(QStringLiteral("SELECT data FROM articles WHERE uuid = ?"), {uuid});
    if (!data.isValid()) return SimResponse::notFound(QStringLiteral("Article"));
    // The flag makes a bad character fail the decoding; by default Qt skips such characters and
    // would store a damaged image. An empty result is refused as well, since getImage takes empty
    // bytes to mean no image.
    const auto decoded = QByteArray::fromBase64Encoding(js::str(request.json(), "imageBase64").toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return SimResponse::badRequest(QStringLiteral("imageBase64 must be Base64"));
    Json article = readJson(data);
    // A new stamp on every change, so that clients caching by it fetch the new image.
    article["imageLastModified"] = js::s(SimContext::nowIso() + QLatin1Char('#') + QUuid::createUuid().toString(QUuid::Id128).left(6));
    // One statement writes both the image and its stamp, so neither can change without the other.
    m_ctx.store.exec(QStringLiteral("UPDATE articles SET image = ?, data = ? WHERE uuid = ?"),
                     {decoded.decoded, QString::fromUtf8(js::dump(article)), uuid});
    return SimResponse::json(article);
}

SimResponse CatalogueRoutes::deleteImage(const QString& uuid)
{
    const QVariant data = m_ctx.store.scalar(QStringLiteral("SELECT data FROM articles WHERE uuid = ?"), {uuid});
    if (!data.isValid()) return SimResponse::notFound(QStringLiteral("Article"));
    Json article = readJson(data);
    // The key stays with a null value, and saveArticle carries that null over like any other
    // stamp. Deleting an image that is not there succeeds too.
    article["imageLastModified"] = nullptr;
    m_ctx.store.exec(QStringLiteral("UPDATE articles SET image = NULL, data = ? WHERE uuid = ?"),
                     {QString::fromUtf8(js::dump(article)), uuid});
    return SimResponse::json(Json::object());
}

SimResponse CatalogueRoutes::categories()
{
    // The articles are counted on each read, so the figure follows every change to them. A
    // category without a position sorts as 0, and equal positions sort by name.
    QSqlQuery query = m_ctx.store.exec(QStringLiteral(
        "SELECT c.data, (SELECT COUNT(*) FROM articles a WHERE a.category_uuid = c.uuid) FROM categories c "
        "ORDER BY COALESCE(json_extract(c.data, '$.position'), 0), json_extract(c.data, '$.categoryName')"));
    Json out = Json::array();
    while (query.next()) {
        Json category = readJson(query.value(0));
        category["articlesCount"] = query.value(1).toInt();
        out.push_back(category);
    }
    return SimResponse::json(out);
}

// Replaces the whole record; there is no merge by properties as for articles. Without a uuid in
// the path, a body that carries a known uuid replaces that category, where saveArticle would
// answer 409.
SimResponse CatalogueRoutes::saveCategory(const SimRequest& request, const QString& uuid)
{
    Json category = request.json();
    if (!category.is_object()) return SimResponse::badRequest(QStringLiteral("The category must be a JSON object"));
    // The count is worked out by categories(), so one sent back by a client must not be stored,
    // where it would go stale.
    category.erase("articlesCount");
    if (!uuid.isEmpty()) {
        if (m_ctx.store.scalar(QStringLiteral("SELECT COUNT(*) FROM categories WHERE uuid = ?"), {uuid}).toInt() == 0) {
            return SimResponse::notFound(QStringLiteral("Category"));
        }
        category["uuid"] = js::s(uuid);
    } else if (js::str(category, "uuid").isEmpty()) {
        category["uuid"] = js::s(newUuid());
    }
    m_ctx.store.exec(QStringLiteral("INSERT OR REPLACE INTO categories (uuid, data) VALUES (?, ?)"),
                     {js::str(category, "uuid"), QString::fromUtf8(js::dump(category))});
    return SimResponse::json(category);
}

// Attaches the article as it is now, or null when the tile names none or the article no longer
// exists. It works on a copy, so the attached article does not end up in the stored tile.
Json CatalogueRoutes::withArticle(Json shortcut)
{
    const QVariant data = m_ctx.store.scalar(QStringLiteral("SELECT data FROM articles WHERE uuid = ?"),
                                             {js::str(shortcut, "articleUuid")});
    shortcut["article"] = data.isValid() ? readJson(data) : Json(nullptr);
    return shortcut;
}

SimResponse CatalogueRoutes::shortcuts(const SimRequest& request)
{
    const QString parent = request.queryValue(QStringLiteral("parentId"));
    // Top-level tiles need a statement of their own, because in SQL a comparison with NULL by "="
    // is never true.
    QSqlQuery query = parent.isEmpty()
        ? m_ctx.store.exec(QStringLiteral("SELECT id, data FROM shortcuts WHERE parent_id IS NULL "
                                          "ORDER BY COALESCE(json_extract(data, '$.position'), 0), id"))
        : m_ctx.store.exec(QStringLiteral("SELECT id, data FROM shortcuts WHERE parent_id = ? "
                                          "ORDER BY COALESCE(json_extract(data, '$.position'), 0), id"),
                           {parent.toLongLong()});
    Json out = Json::array();
    while (query.next()) {
        Json shortcut = readJson(query.value(1));
        // The column decides the id, whatever the JSON says.
        shortcut["id"] = query.value(0).toLongLong();
        out.push_back(withArticle(shortcut));
    }
    return SimResponse::json(out);
}

// Creates a tile when the id is empty and otherwise updates the one named in the path. Both ways
// meet in the final UPDATE, which writes the parent column and the JSON together.
SimResponse CatalogueRoutes::saveShortcut(const SimRequest& request, const QString& id)
{
    Json incoming = request.json();
    if (!incoming.is_object()) return SimResponse::badRequest(QStringLiteral("The shortcut must be a JSON object"));
    // The attached article is added for answers only; storing it would freeze an old copy inside
    // the tile.
    incoming.erase("article");
    Json shortcut = incoming;
    qlonglong key = 0;
    if (!id.isEmpty()) {
        bool ok = false;
        key = id.toLongLong(&ok);
        // An id that is not a number skips the query and ends in the same 404 as an unknown one.
        const QVariant data = ok ? m_ctx.store.scalar(QStringLiteral("SELECT data FROM shortcuts WHERE id = ?"), {key}) : QVariant();
        if (!data.isValid()) return SimResponse::notFound(QStringLiteral("Shortcut"));
        shortcut = mergeRecord(readJson(data), incoming, request.queryValue(QStringLiteral("properties")));
        shortcut["id"] = key;
    }
    const Json parent = shortcut.value("parentId", Json(nullptr));
    // A missing, null or non-integer parentId gives a NULL column, which places the tile at the
    // top level: 7 puts it in group 7, but the text "7" does not.
    const QVariant parentValue = parent.is_number_integer() ? QVariant(parent.get<qlonglong>()) : QVariant();
    if (id.isEmpty()) {
        // The JSON must contain the id, which is known only after the insert, so an empty object
        // holds the place until the UPDATE below.
        QSqlQuery insert = m_ctx.store.exec(QStringLiteral("INSERT INTO shortcuts (parent_id, data) VALUES (?, '{}')"), {parentValue});
        key = insert.lastInsertId().toLongLong();
        shortcut["id"] = key;
    }
    m_ctx.store.exec(QStringLiteral("UPDATE shortcuts SET parent_id = ?, data = ? WHERE id = ?"),
                     {parentValue, QString::fromUtf8(js::dump(shortcut)), key});
    return SimResponse::json(withArticle(shortcut));
}

} // namespace mwsim
