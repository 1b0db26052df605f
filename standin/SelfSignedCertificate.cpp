/*
 * Generates a fresh P-256 key and a version-3 certificate signed with that same key, then writes
 * both as PEM files into a new temporary directory and keeps their paths. The subject name doubles
 * as the issuer, and a critical CA:TRUE basic constraint lets a client load the certificate file
 * as its own trust anchor. The certificate is valid from an hour before construction to seven days
 * after. The destructor deletes both files and then the directory.
 */
#include "standin/SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace standin {

namespace {

// Deleter for unique_ptr over each OpenSSL type and FILE used here, so an exception thrown midway
// frees whatever was already made.
struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(FILE* f) const { std::fclose(f); }
};

// Parses `value` in a context where `cert` is both issuer and subject; throws when the text cannot
// be parsed or the extension cannot be added.
void addExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    if (!ext || !X509_add_ext(cert, ext.get(), -1)) throw std::runtime_error("certificate extension");
}

}  // namespace

SelfSignedCertificate::SelfSignedCertificate(std::vector<std::string> subjectAltNames) {
    std::unique_ptr<EVP_PKEY, Free> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, Free> cert(X509_new());
    if (!key || !cert) throw std::runtime_error("certificate: key");
    // Version field 2 means X.509 v3, which is needed to carry extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting an hour back lets a peer whose clock lags by up to an hour still accept the
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("loopback test"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    std::string san;
    for (const auto& n : subjectAltNames) san += (san.empty() ? "" : ",") + n;
    if (!san.empty()) addExtension(cert.get(), NID_subject_alt_name, san);
    if (!X509_sign(cert.get(), key.get(), EVP_sha256())) throw std::runtime_error("certificate: sign");

    // mkdtemp rewrites the XXXXXX in place, so `dir` holds the created name afterwards.
    char dir[] = "/tmp/standin-tlsXXXXXX";
    if (!mkdtemp(dir)) throw std::runtime_error("certificate: temporary folder");
    dir_ = dir;
    certPath_ = dir_ + "/cert.pem";
    keyPath_ = dir_ + "/key.pem";
    // Both handles are closed at the end of the constructor, which flushes the PEM text before
    // callers read the paths.
    std::unique_ptr<FILE, Free> c(std::fopen(certPath_.c_str(), "w"));
    std::unique_ptr<FILE, Free> k(std::fopen(keyPath_.c_str(), "w"));
    // The private key is written without a cipher, so no passphrase is needed to load it.
    if (!c || !k || !PEM_write_X509(c.get(), cert.get()) ||
        !PEM_write_PrivateKey(k.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
        throw std::runtime_error("certificate: write");
}

// Files are removed first because rmdir fails on a directory that is not empty.
SelfSignedCertificate::~SelfSignedCertificate() {
    std::remove(certPath_.c_str());
    std::remove(keyPath_.c_str());
    ::rmdir(dir_.c_str());
}

}  // namespace standin
